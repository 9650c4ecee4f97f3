package com.zembrix.pul;

import com.zembrix.core.basic_structures.ImageData;

/**
 * The router's manager of intermediate results: the receivers of the intermediate results of the
 * router's captures, and the original images of those captures. A view of the router's native
 * manager: every view of one router reaches the same manager, and every use raises
 * {@link NullPointerException} once the router is closed.
 */
public final class IntermediateResultManager {
    // Address of the router's native manager.
    private final long mInstance;
    // The router that owns the native manager; set by the router right after the bridge made the view.
    private OrvantaRouter router;

    IntermediateResultManager(long instance) {
        mInstance = instance;
    }

    void attach(OrvantaRouter owner) {
        router = owner;
    }

    /**
     * Registers a receiver of the router's intermediate results; registering it again does nothing.
     *
     * @throws NullPointerException when the router or the receiver is null or closed
     */
    public void addResultReceiver(IntermediateResultReceiver receiver) {
        long h = router.enter();
        try {
            long manager = h == 0 ? 0 : mInstance;
            if (manager == 0 || receiver == null) {
                nativeAddResultReceiver(manager, receiver);
                return;
            }
            // Kept before the native manager holds it, so that a close meanwhile finds it.
            if (!receiver.holders.hold(router.holder, () -> {
                router.keep(this, receiver);
                try {
                    nativeAddResultReceiver(manager, receiver);
                } catch (RuntimeException | Error e) {
                    router.forget(receiver);
                    throw e;
                }
            }, () -> unregister(receiver))) {
                throw new NullPointerException("receiver is closed");
            }
        } finally {
            router.leave();
        }
    }

    /** Takes a receiver away; once this returns, the router calls it no more. */
    public void removeResultReceiver(IntermediateResultReceiver receiver) {
        long h = router.enter();
        try {
            long manager = h == 0 ? 0 : mInstance;
            if (manager == 0 || receiver == null) {
                nativeRemoveResultReceiver(manager, receiver);
                return;
            }
            receiver.holders.drop(router.holder, () -> unregister(receiver));
        } finally {
            router.leave();
        }
    }

    /**
     * A copy of the original image of a recent capture that a receiver observed, by the hash id
     * its units carry ({@code getOriginalImageHashId()}); null for a null or unknown id. The
     * manager keeps the images of the most recent captures only.
     *
     * @throws NullPointerException when the router is closed
     */
    public ImageData getOriginalImage(String imageHashId) {
        long h = router.enter();
        try {
            return nativeGetOriginalImage(h == 0 ? 0 : mInstance, imageHashId);
        } finally {
            router.leave();
        }
    }

    // Inside the router's guard, while the receiver's peer lives.
    void unregister(IntermediateResultReceiver receiver) {
        nativeRemoveResultReceiver(mInstance, receiver);
        router.forget(receiver);
    }

    @Override
    public String toString() {
        return "IntermediateResultManager[" + Long.toHexString(mInstance) + "]";
    }

    private native void nativeAddResultReceiver(long instance, IntermediateResultReceiver receiver);

    private native void nativeRemoveResultReceiver(long instance, IntermediateResultReceiver receiver);

    private native ImageData nativeGetOriginalImage(long instance, String imageHashId);
}
