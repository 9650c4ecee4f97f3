package com.zembrix.core.basic_structures;

/** Told about errors while an image source adapter fetches images. */
public interface ImageSourceErrorListener {
    /** Called from the SDK's own threads with the SDK's error code and message. */
    void onErrorReceived(int errorCode, String errorMessage);
}
