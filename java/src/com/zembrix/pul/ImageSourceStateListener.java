package com.zembrix.pul;

/** Told when the router's image source changes state. */
public interface ImageSourceStateListener {
    /** @param state the SDK's image source state */
    void onImageSourceStateReceived(int state);
}
