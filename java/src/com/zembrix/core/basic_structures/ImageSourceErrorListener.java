package com.zembrix.core.basic_structures;

/**
 * Told about the errors of an image source adapter, set with
 * {@link ImageSourceAdapter#setErrorListener}: a file or page that cannot be read, an image a
 * router's capture could not read.
 */
public interface ImageSourceErrorListener {
    /**
     * Called on the thread that met the error (a fetcher's fetching thread, a router's fetching or
     * worker thread), a thread the SDK attaches to the JVM for this one call. It may close the
     * adapter or its router, stop capturing, or replace this listener there, as the README's
     * section "Callbacks and lifetimes" says. An exception it throws is reported and dropped.
     *
     * @param errorCode one of {@link com.zembrix.core.ErrorCode}
     * @param errorMessage the SDK's message
     */
    void onErrorReceived(int errorCode, String errorMessage);
}
