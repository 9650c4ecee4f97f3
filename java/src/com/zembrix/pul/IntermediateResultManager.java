package com.zembrix.pul;

import com.zembrix.core.basic_structures.ImageData;

/**
 * The router's manager of intermediate results: the receivers of the intermediate results of the
 * router's captures, and the original images of those captures. A view of the router's native
 * manager: every view of one router reaches the same manager, and every use raises
 * {@link NullPointerException} once the router is closed. Safe to share between threads; the
 * registrations of one router take effect one at a time, in the order asked for.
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
     * @param receiver the receiver
     * @throws NullPointerException when the router or the receiver is null or closed
     */
    public void addResultReceiver(IntermediateResultReceiver receiver) {
        router.registrations.addIntermediate(this, receiver);
    }

    /**
     * Takes a receiver away; once this returns, the router calls it no more (unless called from a
     * callback). A receiver not registered is ignored.
     *
     * @param receiver the receiver
     * @throws NullPointerException when the router is closed or the receiver is null
     */
    public void removeResultReceiver(IntermediateResultReceiver receiver) {
        router.registrations.removeIntermediate(this, receiver);
    }

    /**
     * A copy of the original image of a recent capture that a receiver observed, by the hash id
     * its units carry ({@code getOriginalImageHashId()}); null for a null or unknown id. The
     * manager keeps the images of the most recent captures only.
     *
     * @param imageHashId the hash id
     * @return the image, or null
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

    // Inside the router's guard, given its handle: the natives reach the manager only while the
    // router is open.
    void nativeAdd(long router, IntermediateResultReceiver receiver) {
        nativeAddResultReceiver(router == 0 ? 0 : mInstance, receiver);
    }

    void nativeRemove(long router, IntermediateResultReceiver receiver) {
        nativeRemoveResultReceiver(router == 0 ? 0 : mInstance, receiver);
    }

    @Override
    public String toString() {
        return "IntermediateResultManager[" + Long.toHexString(mInstance) + "]";
    }

    private native void nativeAddResultReceiver(long instance, IntermediateResultReceiver receiver);

    private native void nativeRemoveResultReceiver(long instance, IntermediateResultReceiver receiver);

    private native ImageData nativeGetOriginalImage(long instance, String imageHashId);
}
