package com.zembrix.pul;

/**
 * Told when a router's input changes state; registered with
 * {@link OrvantaRouter#addImageSourceStateListener}.
 */
public interface ImageSourceStateListener {
    /**
     * Called on the router's fetching thread, a thread the SDK attaches to the JVM for this one
     * call. It may close its router, stop capturing, add and remove registrations or call
     * {@code setInput} there, as the README's section "Callbacks and lifetimes" says. An exception
     * it throws is reported and dropped.
     *
     * @param state one of {@link ImageSourceState}
     */
    void onImageSourceStateReceived(int state);
}
