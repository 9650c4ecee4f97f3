package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeLibrary;

/**
 * An image source adapter that fetches its images itself: between {@link #startFetching()} and
 * {@link #stopFetching()} the SDK calls {@link #fetchImage()} on a thread of its own, once every
 * fetch interval, and puts each image it answers into the buffer, where a router takes it from.
 *
 * <p>{@link #close()} lets the routers that use the adapter go, stops fetching and then destroys the
 * native peer; it may be called from {@link #fetchImage()} too.
 */
public abstract class ProactiveImageSourceAdapter extends ImageSourceAdapter {
    protected ProactiveImageSourceAdapter() {
        NativeLibrary.load();
        long handle = nativeCreateInstance(this);
        if (handle != 0) {
            mInstance = handle;
            own(handle, ProactiveImageSourceAdapter::stopAndDestroy, null);
        }
    }

    // The SDK's fetching thread ends before the peer it calls goes.
    private static void stopAndDestroy(long handle) {
        nativeStopFetching(handle);
        nativeDestroyInstance(handle);
    }

    /**
     * The next image, or null when there is none for now. Called on the SDK's fetching thread; an
     * exception that leaves it gives no image, and fetching goes on.
     */
    protected abstract ImageData fetchImage();

    /** Whether the adapter is fetching or a fetched image is on its way into the buffer. */
    @Override
    public boolean hasNextImageToFetch() {
        long h = acquire();
        try {
            return nativeHasNextImageToFetch(h);
        } finally {
            release();
        }
    }

    /** Starts the SDK's fetching thread. */
    @Override
    public void startFetching() {
        long h = acquire();
        try {
            nativeStartFetching(h);
        } finally {
            release();
        }
    }

    /** Stops the SDK's fetching thread and waits for it, unless called from {@link #fetchImage()}. */
    @Override
    public void stopFetching() {
        long h = acquire();
        try {
            nativeStopFetching(h);
        } finally {
            release();
        }
    }

    /** The milliseconds the fetching thread waits after each fetch. */
    public void setImageFetchInterval(int milliseconds) {
        long h = acquire();
        try {
            nativeSetImageFetchInterval(h, milliseconds);
        } finally {
            release();
        }
    }

    public int getImageFetchInterval() {
        long h = acquire();
        try {
            return nativeGetImageFetchInterval(h);
        } finally {
            release();
        }
    }

    private static native long nativeCreateInstance(Object thiz);

    private static native void nativeDestroyInstance(long instance);

    private static native boolean nativeHasNextImageToFetch(long instance);

    private static native void nativeSetImageFetchInterval(long instance, int interval);

    private static native int nativeGetImageFetchInterval(long instance);

    private static native void nativeStartFetching(long instance);

    static native void nativeStopFetching(long instance);
}
