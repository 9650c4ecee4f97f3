package com.zembrix.pul;

/**
 * Told when a router's continuous capturing changes state; registered with
 * {@link OrvantaRouter#addCaptureStateListener}.
 */
public interface CaptureStateListener {
    /**
     * Called on the thread that changed the state: {@link CaptureState#CSS_STARTED} on the thread
     * that calls {@code startCapturing}, {@link CaptureState#CSS_PAUSED} and
     * {@link CaptureState#CSS_RESUMED} on the one that pauses or resumes, and
     * {@link CaptureState#CSS_STOPPED} on the last of the router's threads to end, a thread the SDK
     * attaches to the JVM for this one call. It may close its router, stop capturing, add and
     * remove registrations or call {@code setInput} there, as the README's section "Callbacks and
     * lifetimes" says. An exception it throws is reported and dropped.
     *
     * @param state one of {@link CaptureState}
     */
    void onCaptureStateChanged(int state);
}
