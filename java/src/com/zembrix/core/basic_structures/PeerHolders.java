package com.zembrix.core.basic_structures;

import java.util.ArrayList;
import java.util.List;

/**
 * The SDK objects that hold an object's native peer, such as a router holding an adapter as its
 * input or a receiver among its receivers: when the owner closes, each is asked to let go. For the
 * SDK's own Java classes; applications do not use it. Safe to share between threads.
 */
public final class PeerHolders {
    /** Something that holds the peer of an owner and lets go of it on request. */
    @FunctionalInterface
    public interface Holder {
        /**
         * Lets go of the owner's peer; called by {@link PeerHolders#letGoAll()} on the thread that
         * closes the owner.
         *
         * @param owner the object whose peer is held
         */
        void letGo(Object owner);
    }

    private final NativeObject owner;
    private final List<Holder> holders = new ArrayList<>();
    private boolean lettingGo;

    /**
     * The holders of the peer that {@code owner} owns, none yet.
     *
     * @param owner the object that owns the peer
     */
    public PeerHolders(NativeObject owner) {
        this.owner = owner;
    }

    /**
     * The holders of an adapter's peer.
     *
     * @param adapter the adapter
     * @return its holders
     */
    public static PeerHolders of(ImageSourceAdapter adapter) {
        return adapter.holders;
    }

    /**
     * Registers the peer with a holder: {@code register} runs while the owner is open (its peer
     * surely lives), then the holder is recorded. When the owner began closing meanwhile,
     * {@code unregister} runs at once.
     *
     * @param holder the holder
     * @param register registers the peer with the holder's SDK object
     * @param unregister takes it away again
     * @return false when nothing stays registered: the owner is closed or closing
     */
    public boolean hold(Holder holder, Runnable register, Runnable unregister) {
        boolean[] kept = {false};
        boolean open = owner.guarded(() -> {
            register.run();
            synchronized (this) {
                kept[0] = !lettingGo;
                if (kept[0] && !holders.contains(holder)) {
                    holders.add(holder);
                }
            }
            if (!kept[0]) {
                unregister.run();
            }
        });
        return open && kept[0];
    }

    /**
     * The holder let go of the peer. A holder gives its hold on the peer back only once the SDK can
     * no longer call it, so this runs whether or not the owner is closed.
     *
     * @param holder the holder
     */
    public synchronized void forget(Holder holder) {
        holders.remove(holder);
    }

    /**
     * Called by the owner's {@code close()} before it closes: asks every holder to let go. A holder
     * that cannot do it at once (it is busy with a removal that waits for this thread's callback)
     * does it later; its own counted reference keeps the peer meanwhile.
     */
    public void letGoAll() {
        List<Holder> taken;
        synchronized (this) {
            if (lettingGo) {
                return;
            }
            lettingGo = true;
            taken = new ArrayList<>(holders);
        }
        for (Holder holder : taken) {
            holder.letGo(owner);
        }
    }
}
