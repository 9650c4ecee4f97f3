package com.zembrix.core.basic_structures;

import java.util.ArrayList;
import java.util.List;

/**
 * Where an owner's native peer is registered with the SDK: the registries (a router's
 * registrations) that hold it, as a router holds an adapter as its input or a receiver among its
 * receivers. When the owner closes, each is asked to let go of it. For the SDK's own Java classes;
 * applications do not use it. Safe to share between threads.
 */
public final class PeerRegistrations {
    /** A registry that holds the peer of an owner and lets go of it on request. */
    @FunctionalInterface
    public interface Registry {
        /**
         * Lets go of the owner's peer; called by {@link PeerRegistrations#letGoAll()} on the thread
         * that closes the owner.
         *
         * @param owner the object whose peer is held
         */
        void letGo(Object owner);
    }

    private final NativeObject owner;
    private final List<Registry> registries = new ArrayList<>();
    private boolean lettingGo;

    /**
     * The registrations of the peer that {@code owner} owns, none yet.
     *
     * @param owner the object that owns the peer
     */
    public PeerRegistrations(NativeObject owner) {
        this.owner = owner;
    }

    /**
     * The registrations of an adapter's peer.
     *
     * @param adapter the adapter
     * @return its registrations
     */
    public static PeerRegistrations of(ImageSourceAdapter adapter) {
        return adapter.registeredWith;
    }

    /** How a registration through {@link #hold} ended. */
    public enum Held {
        /** The peer stays registered. */
        KEPT,
        /** The owner was closed or closing: nothing was registered. */
        NOT_REGISTERED,
        /** Registered, then taken away again: the owner began closing meanwhile. */
        TAKEN_BACK,
    }

    /**
     * Registers the peer with a registry: {@code register} runs while the owner is open (its peer
     * surely lives), then the registry is recorded. When the owner began closing meanwhile,
     * {@code unregister} runs at once.
     *
     * @param registry the registry
     * @param register registers the peer with the registry's SDK object
     * @param unregister takes it away again
     * @return how it ended
     */
    public Held hold(Registry registry, Runnable register, Runnable unregister) {
        Held[] held = {Held.NOT_REGISTERED};
        owner.guarded(() -> {
            register.run();
            synchronized (this) {
                held[0] = lettingGo ? Held.TAKEN_BACK : Held.KEPT;
                if (!lettingGo && !registries.contains(registry)) {
                    registries.add(registry);
                }
            }
            if (held[0] == Held.TAKEN_BACK) {
                unregister.run();
            }
        });
        return held[0];
    }

    /**
     * The registry let go of the peer. A registry gives its hold on the peer back only once the SDK
     * can no longer call it, so this runs whether or not the owner is closed.
     *
     * @param registry the registry
     */
    public synchronized void forget(Registry registry) {
        registries.remove(registry);
    }

    /**
     * Called by the owner's {@code close()} before it closes: asks every registry to let go. A
     * registry that cannot do it at once (it is busy with a removal that waits for this thread's
     * callback) does it later; its own counted reference keeps the peer meanwhile.
     */
    public void letGoAll() {
        List<Registry> taken;
        synchronized (this) {
            if (lettingGo) {
                return;
            }
            lettingGo = true;
            taken = new ArrayList<>(registries);
        }
        for (Registry registry : taken) {
            registry.letGo(owner);
        }
    }
}
