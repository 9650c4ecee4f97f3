package com.zembrix.pul;

import com.zembrix.core.basic_structures.NativeObject;

/** Owns the native peer through which a router tells a Java listener; kept by the router. */
final class ImageSourceStateListenerWrapper extends NativeObject implements ImageSourceStateListener {
    final ImageSourceStateListener listener;

    ImageSourceStateListenerWrapper(ImageSourceStateListener listener) {
        this.listener = listener;
        own(nativeCreateInstance(this), ImageSourceStateListenerWrapper::nativeDestroyInstance, null);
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
    public void onImageSourceStateReceived(int state) {
        listener.onImageSourceStateReceived(state);
    }

    private static native long nativeCreateInstance(ImageSourceStateListener thiz);

    private static native void nativeDestroyInstance(long instance);
}
