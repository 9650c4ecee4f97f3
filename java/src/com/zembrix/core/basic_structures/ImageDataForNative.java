package com.zembrix.core.basic_structures;

/**
 * An image whose pixels stay in native memory, shared with the SDK without a copy. The bridge makes
 * these for images that the SDK produced. Each one holds a share of the native image, which
 * {@link #close()} gives back, as does the garbage collector once the object is unreachable; the
 * native image goes when its last share does. A closed image raises {@link NullPointerException} on
 * every further use.
 *
 * <p>Safe to use from several threads.
 */
public final class ImageDataForNative extends ImageData implements AutoCloseable {
    private final Share share = new Share();

    ImageDataForNative() {
        super(null, 0, 0, 0, 0, 0, null);
    }

    // Takes the share that the bridge offers at `address`; false when it offered none.
    boolean takeOver(long address) {
        return share.take(address);
    }

    // The handle the bridge shares, 0 once closed; callers that hand the image to a native guard
    // it with enter() and leave() around the call.
    long instance() {
        long h = share.enter();
        share.leave();
        return h;
    }

    void enter() {
        share.enter();
    }

    void leave() {
        share.leave();
    }

    /** A copy of the native pixels. */
    @Override
    public byte[] getBytes() {
        long h = share.enter();
        try {
            return nativeGetBytes(h);
        } finally {
            share.leave();
        }
    }

    /**
     * The number of bytes that {@link #getBytes()} returns.
     *
     * @return the length
     */
    public long getBytesLength() {
        long h = share.enter();
        try {
            return nativeGetBytesLength(h);
        } finally {
            share.leave();
        }
    }

    @Override
    public int getWidth() {
        long h = share.enter();
        try {
            return nativeGetWidth(h);
        } finally {
            share.leave();
        }
    }

    @Override
    public int getHeight() {
        long h = share.enter();
        try {
            return nativeGetHeight(h);
        } finally {
            share.leave();
        }
    }

    @Override
    public int getStride() {
        long h = share.enter();
        try {
            return nativeGetStride(h);
        } finally {
            share.leave();
        }
    }

    @Override
    public int getImagePixelFormat() {
        long h = share.enter();
        try {
            return nativeGetImagePixelFormat(h);
        } finally {
            share.leave();
        }
    }

    @Override
    public int getOrientation() {
        long h = share.enter();
        try {
            return nativeGetOrientation(h);
        } finally {
            share.leave();
        }
    }

    /** A new copy of the native image's tag, or null when it has none. */
    @Override
    public ImageTag getImageTag() {
        long h = share.enter();
        try {
            return nativeGetImageTag(h);
        } finally {
            share.leave();
        }
    }

    /**
     * Gives the native image a copy of the tag; a tag of an unknown type clears the image's tag.
     *
     * @param tag the new tag
     * @throws NullPointerException when the tag is null
     */
    public void setImageTag(ImageTag tag) {
        long h = share.enter();
        try {
            nativeSetImageTag(h, tag);
        } finally {
            share.leave();
        }
    }

    /** Gives this object's share of the native image back; later calls do nothing. */
    @Override
    public void close() {
        // The bridge holds this monitor while it copies the share that the handle names.
        synchronized (this) {
            share.close();
        }
    }

    // The share of the native image, owned apart from the image because an image cannot be a
    // NativeObject; it becomes unreachable with the image, and its cleaner gives the share back.
    private static final class Share extends NativeObject {
        // The pixels are counted while the share lives.
        boolean take(long address) {
            long instance = own(() -> nativeGetNativeInstance(address), ImageDataForNative::nativeRelease, null);
            if (instance == 0) {
                return false;
            }
            countNativeImages(ImageDataForNative::nativeGetNativeImages);
            return true;
        }

        long enter() {
            return acquire();
        }

        void leave() {
            release();
        }
    }

    static native long nativeGetNativeInstance(long address);

    static native void nativeRelease(long instance);

    static native byte[] nativeGetData(long instance);

    static native byte[] nativeGetBytes(long instance);

    static native long nativeGetBytesLength(long instance);

    // The pixel address and length of the image.
    static native long[] nativeGetNativeImages(long instance);

    static native int nativeGetWidth(long instance);

    static native int nativeGetHeight(long instance);

    static native int nativeGetStride(long instance);

    static native int nativeGetImagePixelFormat(long instance);

    static native int nativeGetOrientation(long instance);

    static native ImageTag nativeGetImageTag(long instance);

    static native void nativeSetImageTag(long instance, ImageTag jImageTag);
}
