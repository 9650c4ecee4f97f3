package com.zembrix.pul;

import com.zembrix.core.basic_structures.ListenerWrapper;

/** Owns the native peer through which a router tells a Java listener; kept by the router. */
final class CaptureStateListenerWrapper extends ListenerWrapper<CaptureStateListener>
        implements CaptureStateListener {
    CaptureStateListenerWrapper(CaptureStateListener listener) {
        super(listener);
        own(() -> nativeCreateInstance(this), CaptureStateListenerWrapper::nativeDestroyInstance, null);
    }

    @Override
    public void onCaptureStateChanged(int state) {
        listener.onCaptureStateChanged(state);
    }

    private static native long nativeCreateInstance(CaptureStateListener thiz);

    private static native void nativeDestroyInstance(long instance);
}
