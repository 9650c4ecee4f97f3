package com.zembrix.core.basic_structures;

/**
 * Feeds images to the SDK. Each adapter owns a native peer through which the SDK, on its own
 * threads, asks the adapter for images.
 */
public abstract class ImageSourceAdapter {
    /** Address of the native peer's record; 0 when there is none. */
    protected long mInstance;

    /**
     * @throws UnsupportedOperationException always: the native peer of an adapter is not
     *     available, and an adapter without one could not be used by the SDK
     */
    protected ImageSourceAdapter() {
        throw new UnsupportedOperationException(
                "ImageSourceAdapter: native image source adapters are not available");
    }

    /** Whether more images are coming. */
    public abstract boolean hasNextImageToFetch();

    public abstract void startFetching();

    public abstract void stopFetching();

    /** The next image, or null when there is none now. */
    public abstract ImageData getImage();

    /**
     * Called by the bridge to give a native adapter made elsewhere a Java object.
     *
     * @throws UnsupportedOperationException always: native image source adapters are not available
     */
    static ImageSourceAdapter createImageSourceAdapterFromInstance(long instance) {
        throw new UnsupportedOperationException(
                "ImageSourceAdapter: native image source adapters are not available");
    }

    /**
     * Called by the bridge to wrap a listener in an object that owns the listener's native peer.
     *
     * @throws UnsupportedOperationException always: native error listeners are not available
     */
    static ImageSourceErrorListener wrapImageSourceErrorListener(ImageSourceErrorListener listener) {
        throw new UnsupportedOperationException(
                "ImageSourceAdapter: native image source error listeners are not available");
    }

    /**
     * Called by the bridge: the address of the native peer of a listener wrapper.
     *
     * @throws UnsupportedOperationException always: native error listeners are not available
     */
    static long getInstanceFromImageSourceErrorListener(ImageSourceErrorListener listener) {
        throw new UnsupportedOperationException(
                "ImageSourceAdapter: native image source error listeners are not available");
    }
}
