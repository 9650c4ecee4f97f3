package com.zembrix.pul;

import com.zembrix.core.basic_structures.ListenerWrapper;

/** Owns the native peer through which a router tells a Java listener; kept by the router. */
final class ImageSourceStateListenerWrapper extends ListenerWrapper<ImageSourceStateListener>
        implements ImageSourceStateListener {
    ImageSourceStateListenerWrapper(ImageSourceStateListener listener) {
        super(listener);
        own(() -> nativeCreateInstance(this), ImageSourceStateListenerWrapper::nativeDestroyInstance, null);
    }

    @Override
    public void onImageSourceStateReceived(int state) {
        listener.onImageSourceStateReceived(state);
    }

    private static native long nativeCreateInstance(ImageSourceStateListener thiz);

    private static native void nativeDestroyInstance(long instance);
}
