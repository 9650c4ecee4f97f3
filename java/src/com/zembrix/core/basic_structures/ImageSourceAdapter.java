package com.zembrix.core.basic_structures;

/**
 * Feeds images to a router. A subclass answers {@link #hasNextImageToFetch()} and may override the
 * other operations; the base class keeps a buffer of images ({@link #addImageToBuffer}) that
 * {@link #getImage()} hands out in order. A router that uses the adapter as its input calls
 * {@link #startFetching()}, {@link #getImage()}, {@link #hasNextImageToFetch()} and
 * {@link #stopFetching()} on its fetching thread, a thread the SDK attaches to the JVM for each
 * call; an override may close the adapter or its router, stop capturing or call
 * {@code setInput} there, as the README's section "Callbacks and lifetimes" says. An exception
 * that an override throws to the router is reported, and the SDK's own behaviour runs instead (for
 * this class's {@link #hasNextImageToFetch()}: false).
 *
 * <p>Each adapter owns a native peer, which {@link #close()} destroys after the routers that use
 * the adapter as their input have let go of it. While a router uses it, the router keeps the adapter
 * reachable. A closed adapter raises {@link NullPointerException} from the buffer methods.
 *
 * <p>Safe to share between threads: the buffer locks its own state, so producers on several
 * threads may add images while a router takes them.
 */
public abstract class ImageSourceAdapter extends NativeObject {
    /** {@link BufferOverflowProtectionMode#BOPM_BLOCK}: a full buffer waits for room. */
    public static final int BOPM_BLOCK = BufferOverflowProtectionMode.BOPM_BLOCK;
    /** {@link BufferOverflowProtectionMode#BOPM_UPDATE}: a full buffer drops its oldest image. */
    public static final int BOPM_UPDATE = BufferOverflowProtectionMode.BOPM_UPDATE;

    /**
     * Address of the native peer's record, read by the bridge; 0 when this class level made no
     * peer. Kept until the peer goes, since routers read it while they let go of the adapter.
     */
    protected long mInstance;

    final PeerRegistrations registeredWith = new PeerRegistrations(this);
    private final Object listenerLock = new Object();
    // Replacements of the error listener, one at a time.
    private final Registrar registrar = new Registrar();
    private ImageSourceErrorListener errorListenerWrapper;

    /** An adapter with an empty buffer and its native peer. */
    protected ImageSourceAdapter() {
        NativeLibrary.load();
        long handle = own(() -> nativeCreateInstance(this), ImageSourceAdapter::nativeDestroyInstance, null);
        if (handle != 0) {
            mInstance = handle;
        }
    }

    /**
     * Takes the adapter away from the routers that use it, then destroys its peer; safe to call
     * twice and from several threads.
     */
    @Override
    public void close() {
        // A producer waiting for room in a full buffer returns: the buffer stops waiting for good.
        long h = acquire();
        try {
            if (h != 0) {
                nativeSetBufferOverflowProtectionMode(h, BufferOverflowProtectionMode.BOPM_UPDATE);
                if (stopsFetchingOnClose()) {
                    nativeStopFetching(h);
                }
            }
        } finally {
            release();
        }
        registeredWith.letGoAll();
        super.close();
    }

    /**
     * Whether {@link #close()} stops the native fetching first, as a router's stop does: for a
     * source whose pages are read by the thread that asks for them, a page being read then ends at
     * once instead of holding the native peer until it is read.
     *
     * @return false here
     */
    protected boolean stopsFetchingOnClose() {
        return false;
    }

    // The adapter's peer keeps its own reference on the listener's peer until it goes.
    @Override
    protected void onClose() {
        ImageSourceErrorListener wrapper;
        synchronized (listenerLock) {
            wrapper = errorListenerWrapper;
            errorListenerWrapper = null;
        }
        if (wrapper instanceof ImageSourceErrorListenerWrapper) {
            ((ImageSourceErrorListenerWrapper) wrapper).close();
        }
    }

    /**
     * Whether more images are coming besides those in the buffer. The router asks when the buffer
     * is empty: false then tells it the source is exhausted
     * ({@link com.zembrix.pul.ImageSourceState#ISS_EXHAUSTED}), and capturing stops once the
     * images taken are captured.
     *
     * @return true while more images are coming
     */
    public abstract boolean hasNextImageToFetch();

    /** Called when a router starts fetching; the base class records it. */
    public void startFetching() {
        long h = acquire();
        try {
            nativeStartFetching(h);
        } finally {
            release();
        }
    }

    /** Called when a router stops fetching; the base class records it. */
    public void stopFetching() {
        long h = acquire();
        try {
            nativeStopFetching(h);
        } finally {
            release();
        }
    }

    /**
     * The next image; the base class takes it out of the buffer, and the fetchers of
     * {@code com.zembrix.utility} hand out their next page.
     *
     * @return the image, or null when the buffer is empty: an {@link ImageDataForNative}, whose
     *   pixels stay in native memory until it is closed; close it once used, since the collector,
     *   which does not see native memory, may free a forgotten one late
     */
    public ImageData getImage() {
        long h = acquire();
        try {
            return nativeGetImage(h);
        } finally {
            release();
        }
    }

    /**
     * Adds a copy of the image to the buffer. With a full buffer it waits for room or drops the
     * oldest image, as {@link #setBufferOverflowProtectionMode} says; closing the adapter ends
     * the wait.
     *
     * @param image the image; null adds nothing
     */
    public void addImageToBuffer(ImageData image) {
        long h = acquire();
        acquire(image);
        try {
            nativeAddImageToBuffer(h, image);
        } finally {
            release(image);
            release();
        }
    }

    /**
     * The most images the buffer holds; a lower maximum drops the oldest images over it.
     *
     * @param count the count; below 1 counts as 1
     */
    public void setMaxImageCount(int count) {
        long h = acquire();
        try {
            nativeSetMaxImageCount(h, count);
        } finally {
            release();
        }
    }

    /**
     * The most images the buffer holds.
     *
     * @return the count
     */
    public int getMaxImageCount() {
        long h = acquire();
        try {
            return nativeGetMaxImageCount(h);
        } finally {
            release();
        }
    }

    /**
     * What {@link #addImageToBuffer} does with a full buffer.
     *
     * @param mode one of {@link BufferOverflowProtectionMode}
     */
    public void setBufferOverflowProtectionMode(int mode) {
        long h = acquire();
        try {
            nativeSetBufferOverflowProtectionMode(h, mode);
        } finally {
            release();
        }
    }

    /**
     * What {@link #addImageToBuffer} does with a full buffer.
     *
     * @return one of {@link BufferOverflowProtectionMode}
     */
    public int getBufferOverflowProtectionMode() {
        long h = acquire();
        try {
            return nativeGetBufferOverflowProtectionMode(h);
        } finally {
            release();
        }
    }

    /**
     * Whether the buffer holds an image whose tag has this image id.
     *
     * @param imageId the id ({@link ImageTag#imageId})
     * @return true when it does
     */
    public boolean hasImage(int imageId) {
        long h = acquire();
        try {
            return nativeHasImage(h, imageId);
        } finally {
            release();
        }
    }

    /**
     * Makes the image of this id the next that {@link #getImage()} hands out.
     *
     * @param imageId the id ({@link ImageTag#imageId})
     * @param keepInBuffer true to hand out a copy and keep the image in the buffer
     * @return false when the buffer holds no such image
     */
    public boolean setNextImageToReturn(int imageId, boolean keepInBuffer) {
        long h = acquire();
        try {
            return nativeSetNextImageToReturn(h, imageId, keepInBuffer);
        } finally {
            release();
        }
    }

    /**
     * As {@link #setNextImageToReturn(int, boolean)}, keeping the image in the buffer.
     *
     * @param imageId the id ({@link ImageTag#imageId})
     * @return false when the buffer holds no such image
     */
    public boolean setNextImageToReturn(int imageId) {
        return setNextImageToReturn(imageId, true);
    }

    /**
     * The images in the buffer.
     *
     * @return the count
     */
    public int getImageCount() {
        long h = acquire();
        try {
            return nativeGetImageCount(h);
        } finally {
            release();
        }
    }

    /**
     * Whether the buffer holds no image.
     *
     * @return true when empty
     */
    public boolean isBufferEmpty() {
        long h = acquire();
        try {
            return nativeIsBufferEmpty(h);
        } finally {
            release();
        }
    }

    /** Drops every image of the buffer. */
    public void clearBuffer() {
        long h = acquire();
        try {
            nativeClearBuffer(h);
        } finally {
            release();
        }
    }

    /**
     * Which colour channels a router uses of the images; kept for the router, the buffer does not
     * change images.
     *
     * @param type one of {@link ColourChannelUsageType}
     */
    public void setColourChannelUsageType(int type) {
        long h = acquire();
        try {
            nativeSetColourChannelUsageType(h, type);
        } finally {
            release();
        }
    }

    /**
     * Which colour channels a router uses of the images.
     *
     * @return one of {@link ColourChannelUsageType}
     */
    public int getColourChannelUsageType() {
        long h = acquire();
        try {
            return nativeGetColourChannelUsageType(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the listener that the adapter reports its errors to, in place of the one set before;
     * once this returns the one replaced is called no more (unless called from its own callback).
     *
     * @param listener the listener
     * @throws NullPointerException when the listener is null
     */
    public void setErrorListener(ImageSourceErrorListener listener) {
        if (listener == null) {
            long h = acquire();
            try {
                nativeSetErrorListener(h, null);
            } finally {
                release();
            }
            return;
        }
        registrar.run(() -> {
            ImageSourceErrorListener[] set = {null};
            long h = acquire();
            try {
                registrar.waiting(() -> set[0] = nativeSetErrorListener(h, listener));
            } finally {
                release();
            }
            ImageSourceErrorListener replaced;
            synchronized (listenerLock) {
                replaced = errorListenerWrapper;
                errorListenerWrapper = set[0];
            }
            // The adapter held its own reference while it could call the wrapper's peer.
            if (replaced instanceof ImageSourceErrorListenerWrapper) {
                ((ImageSourceErrorListenerWrapper) replaced).close();
            }
        });
    }

    /**
     * Called by the bridge when it makes an adapter's peer: whether the adapter's class has a
     * {@link #getImage()} of its own. Without one, a router takes the buffer's images itself, with
     * no call into Java and no Java image made for each (which would hold the pixels until the
     * collector found it).
     */
    static boolean overridesGetImage(ImageSourceAdapter adapter) {
        try {
            return adapter.getClass().getMethod("getImage").getDeclaringClass() != ImageSourceAdapter.class;
        } catch (NoSuchMethodException | SecurityException e) {
            return true;
        }
    }

    /** Called by the bridge to give a native adapter made elsewhere a Java object. */
    static ImageSourceAdapter createImageSourceAdapterFromInstance(long instance) {
        return new ImageSourceAdapterInner(instance);
    }

    /** Called by the bridge to wrap a listener in an object that owns the listener's native peer. */
    static ImageSourceErrorListener wrapImageSourceErrorListener(ImageSourceErrorListener listener) {
        return new ImageSourceErrorListenerWrapper(listener);
    }

    /** Called by the bridge: the address of the native peer of a listener wrapper; 0 for anything else. */
    static long getInstanceFromImageSourceErrorListener(ImageSourceErrorListener listener) {
        return listener instanceof ImageSourceErrorListenerWrapper
                ? ((ImageSourceErrorListenerWrapper) listener).instance()
                : 0;
    }

    private static native long nativeCreateInstance(ImageSourceAdapter thiz);

    private static native void nativeDestroyInstance(long instance);

    private static native void nativeAddImageToBuffer(long instance, ImageData jImg);

    private static native boolean nativeHasNextImageToFetch(long instance);

    private static native void nativeStartFetching(long instance);

    private static native void nativeStopFetching(long instance);

    private static native ImageData nativeGetImage(long instance);

    private static native void nativeSetMaxImageCount(long instance, int count);

    private static native int nativeGetMaxImageCount(long instance);

    private static native void nativeSetBufferOverflowProtectionMode(long instance, int mode);

    private static native int nativeGetBufferOverflowProtectionMode(long instance);

    private static native boolean nativeHasImage(long instance, int imageId);

    private static native boolean nativeSetNextImageToReturn(long instance, int imageId, boolean keepInBuffer);

    private static native int nativeGetImageCount(long instance);

    private static native boolean nativeIsBufferEmpty(long instance);

    private static native void nativeClearBuffer(long instance);

    private static native void nativeSetColourChannelUsageType(long instance, int type);

    private static native int nativeGetColourChannelUsageType(long instance);

    private static native ImageSourceErrorListener nativeSetErrorListener(long instance,
            ImageSourceErrorListener listener);
}
