package com.zembrix.pul;

/** Told when the router's capturing state changes. */
public interface CaptureStateListener {
    /** @param state the SDK's capture state */
    void onCaptureStateChanged(int state);
}
