package com.zembrix.core.basic_structures;

/**
 * Owns the native peer through which an adapter reports errors to a Java listener. Made by the
 * bridge when a listener is set on an adapter, and kept by the adapter until it is replaced.
 */
final class ImageSourceErrorListenerWrapper extends ListenerWrapper<ImageSourceErrorListener>
        implements ImageSourceErrorListener {
    ImageSourceErrorListenerWrapper(ImageSourceErrorListener listener) {
        super(listener);
        own(() -> nativeCreateInstance(this), ImageSourceErrorListenerWrapper::nativeDestroyInstance, null);
    }

    @Override
    public void onErrorReceived(int errorCode, String errorMessage) {
        listener.onErrorReceived(errorCode, errorMessage);
    }

    private static native long nativeCreateInstance(ImageSourceErrorListener thiz);

    private static native void nativeDestroyInstance(long instance);
}
