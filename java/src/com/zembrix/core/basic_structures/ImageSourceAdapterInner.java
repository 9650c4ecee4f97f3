package com.zembrix.core.basic_structures;

/**
 * The Java object of a native adapter that was made outside the Java layer, as a router's input
 * gives it. It answers {@link #hasNextImageToFetch()} from the native adapter; its buffer is its
 * own peer's.
 */
final class ImageSourceAdapterInner extends ImageSourceAdapter {
    // The native adapter this object stands for; owned elsewhere.
    private final long nativeAdapter;

    ImageSourceAdapterInner(long nativeAdapter) {
        this.nativeAdapter = nativeAdapter;
    }

    @Override
    public boolean hasNextImageToFetch() {
        long h = acquire();
        try {
            // Nothing to ask once this object is closed: the native adapter may be gone too.
            return h != 0 && nativeHasNextImageToFetch(nativeAdapter);
        } finally {
            release();
        }
    }

    private static native void nativeDestroyInstance(long handle);

    private static native boolean nativeHasNextImageToFetch(long handle);
}
