package com.zembrix.pul;

import com.zembrix.core.basic_structures.NativeObject;

/** Owns the native peer through which a router tells a Java listener; kept by the router. */
final class CaptureStateListenerWrapper extends NativeObject implements CaptureStateListener {
    final CaptureStateListener listener;

    CaptureStateListenerWrapper(CaptureStateListener listener) {
        this.listener = listener;
        own(nativeCreateInstance(this), CaptureStateListenerWrapper::nativeDestroyInstance, null);
    }

    long instance() {
        long h = acquire();
        try {
            return h;
        } finally {
            release();
        }
    }

    @Override
    public void onCaptureStateChanged(int state) {
        listener.onCaptureStateChanged(state);
    }

    private static native long nativeCreateInstance(CaptureStateListener thiz);

    private static native void nativeDestroyInstance(long instance);
}
