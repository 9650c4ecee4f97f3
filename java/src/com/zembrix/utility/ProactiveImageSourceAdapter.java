package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeExit;
import com.zembrix.core.basic_structures.NativeLibrary;

/**
 * An image source adapter that fetches its images itself: between {@link #startFetching()} and
 * {@link #stopFetching()} the SDK calls {@link #fetchImage()} on a thread of its own, once every
 * fetch interval, and puts each image it answers into the buffer, where a router takes it from.
 * While the buffer is full in
 * {@link com.zembrix.core.basic_structures.BufferOverflowProtectionMode#BOPM_BLOCK} mode the
 * fetching thread waits for room.
 *
 * <p>{@link #close()} lets the routers that use the adapter go, stops fetching and then destroys the
 * native peer; it may be called from {@link #fetchImage()} too. Safe to share between threads, as
 * every {@link ImageSourceAdapter}.
 */
public abstract class ProactiveImageSourceAdapter extends ImageSourceAdapter {
    /** An adapter with its native peer, not fetching yet. */
    protected ProactiveImageSourceAdapter() {
        NativeLibrary.load();
        long handle = own(() -> nativeCreateInstance(this), ProactiveImageSourceAdapter::stopAndDestroy, null);
        if (handle != 0) {
            mInstance = handle;
        }
    }

    // The SDK's fetching thread ends before the peer it calls goes.
    private static void stopAndDestroy(long handle) {
        NativeExit.awaitBeginning();
        nativeStopFetching(handle);
        nativeDestroyInstance(handle);
    }

    /**
     * The next image. Called on the adapter's fetching thread, a thread the SDK attaches to the JVM
     * for each call; when it answers null the thread asks again after the fetch interval (a few
     * milliseconds at least). It may close or stop this adapter, or close or stop the router that
     * uses it, there, as the README's section "Callbacks and lifetimes" says. An exception that
     * leaves it is reported and gives no image, and fetching goes on.
     *
     * @return the image; null when there is none for now
     */
    protected abstract ImageData fetchImage();

    /**
     * Whether the adapter is fetching or a fetched image is on its way into the buffer; a router
     * that finds the buffer empty and this false stops capturing.
     *
     * @return true while more images may come
     */
    @Override
    public boolean hasNextImageToFetch() {
        long h = acquire();
        try {
            return nativeHasNextImageToFetch(h);
        } finally {
            release();
        }
    }

    /**
     * Stops fetching, as {@link #stopFetching()} does, lets the routers that use the adapter go and
     * destroys the native peer once no call uses it. Idempotent; may be called from
     * {@link #fetchImage()}.
     */
    @Override
    public void close() {
        // Fetching stops now, even when a call on another thread keeps the peer until it returns:
        // fetchImage is not called again once close has returned.
        NativeExit.awaitBeginning();
        long h = acquire();
        try {
            if (h != 0) {
                nativeStopFetching(h);
            }
        } finally {
            release();
        }
        super.close();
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

    /**
     * Stops the SDK's fetching thread and waits for it, unless called from a callback (this
     * adapter's {@link #fetchImage()} included), which waits for no thread: the thread then ends
     * once its {@code fetchImage} returns, and a start before that lets it go on. While the JVM
     * exits from inside this adapter's {@code fetchImage}, it stops nothing, and {@link #close()}
     * leaves the native peer to the process's end.
     */
    @Override
    public void stopFetching() {
        NativeExit.awaitBeginning();
        long h = acquire();
        try {
            nativeStopFetching(h);
        } finally {
            release();
        }
    }

    /**
     * How long the fetching thread waits after each fetch.
     *
     * @param milliseconds the wait, 0 at first; below 0 waits nothing
     */
    public void setImageFetchInterval(int milliseconds) {
        long h = acquire();
        try {
            nativeSetImageFetchInterval(h, milliseconds);
        } finally {
            release();
        }
    }

    /**
     * How long the fetching thread waits after each fetch.
     *
     * @return the milliseconds, as given
     */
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
