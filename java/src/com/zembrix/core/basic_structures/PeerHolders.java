package com.zembrix.core.basic_structures;

import java.util.ArrayList;
import java.util.List;

/**
 * The SDK objects that hold an object's native peer, such as a router holding an adapter as its
 * input or a receiver among its receivers: the owner of the peer makes each let go of it before the
 * peer is destroyed. For the SDK's own Java classes; applications do not use it.
 */
public final class PeerHolders {
    /** Something that holds the peer of {@code owner} and lets go of it on request. */
    @FunctionalInterface
    public interface Holder {
        void letGo(Object owner);
    }

    private final NativeObject owner;
    private final List<Holder> holders = new ArrayList<>();
    private boolean lettingGo;

    /** The holders of the peer that {@code owner} owns. */
    public PeerHolders(NativeObject owner) {
        this.owner = owner;
    }

    /** The holders of an adapter's peer. */
    public static PeerHolders of(ImageSourceAdapter adapter) {
        return adapter.holders;
    }

    /**
     * Registers the peer with a holder: {@code register} runs while the peer cannot go, then the
     * holder is recorded. When the owner was closed meanwhile, {@code unregister} runs at once.
     *
     * @return false when the owner is closed and nothing was registered
     */
    public boolean hold(Holder holder, Runnable register, Runnable unregister) {
        return owner.guarded(() -> {
            register.run();
            boolean kept;
            synchronized (this) {
                kept = !lettingGo;
                if (kept && !holders.contains(holder)) {
                    holders.add(holder);
                }
            }
            if (!kept) {
                unregister.run();
            }
        });
    }

    /**
     * Takes the peer away from a holder: {@code unregister} runs while the peer cannot go. Nothing
     * runs when the owner is closed: its holders let go then.
     */
    public void drop(Holder holder, Runnable unregister) {
        owner.guarded(() -> {
            unregister.run();
            synchronized (this) {
                holders.remove(holder);
            }
        });
    }

    /**
     * Called by the owner's {@code close()} before it closes: every holder lets go, while the peer
     * surely lives, since a call in flight may give it back as soon as the owner is closed. Nothing
     * runs when the owner is closed already.
     */
    public void letGoAll() {
        owner.guarded(() -> {
            List<Holder> taken;
            synchronized (this) {
                lettingGo = true;
                taken = new ArrayList<>(holders);
                holders.clear();
            }
            for (Holder holder : taken) {
                holder.letGo(owner);
            }
        });
    }
}
