package com.zembrix.core.basic_structures;

import java.lang.ref.Cleaner;

/**
 * An image whose pixels stay in native memory, shared with the SDK without a copy. The bridge
 * makes these for images that the SDK produced. Each one holds a share of the native image,
 * which {@link #close()} gives back, as does the garbage collector once the object is
 * unreachable; the native image goes when its last share does. A closed image raises
 * {@link NullPointerException} on every further use.
 */
public final class ImageDataForNative extends ImageData implements AutoCloseable {
    private static final Cleaner CLEANER = Cleaner.create();

    private final Share share = new Share();
    private final Cleaner.Cleanable cleanable;

    ImageDataForNative() {
        super(null, 0, 0, 0, 0, 0, null);
        cleanable = CLEANER.register(this, share);
    }

    // Takes the share that the bridge offers at `address`; false when it offered none.
    boolean takeOver(long address) {
        synchronized (share) {
            share.instance = nativeGetNativeInstance(address);
            return share.instance != 0;
        }
    }

    long instance() {
        synchronized (share) {
            return share.instance;
        }
    }

    /** A copy of the native pixels. */
    @Override
    public byte[] getBytes() {
        synchronized (share) {
            return nativeGetBytes(share.instance);
        }
    }

    /** The number of bytes that {@link #getBytes()} returns. */
    public long getBytesLength() {
        synchronized (share) {
            return nativeGetBytesLength(share.instance);
        }
    }

    @Override
    public int getWidth() {
        synchronized (share) {
            return nativeGetWidth(share.instance);
        }
    }

    @Override
    public int getHeight() {
        synchronized (share) {
            return nativeGetHeight(share.instance);
        }
    }

    @Override
    public int getStride() {
        synchronized (share) {
            return nativeGetStride(share.instance);
        }
    }

    @Override
    public int getImagePixelFormat() {
        synchronized (share) {
            return nativeGetImagePixelFormat(share.instance);
        }
    }

    @Override
    public int getOrientation() {
        synchronized (share) {
            return nativeGetOrientation(share.instance);
        }
    }

    /** A new copy of the native image's tag, or null when it has none. */
    @Override
    public ImageTag getImageTag() {
        synchronized (share) {
            return nativeGetImageTag(share.instance);
        }
    }

    /**
     * Gives the native image a copy of the tag; a tag of an unknown type clears the image's tag.
     *
     * @throws NullPointerException when the tag is null
     */
    public void setImageTag(ImageTag tag) {
        synchronized (share) {
            nativeSetImageTag(share.instance, tag);
        }
    }

    /** Gives this object's share of the native image back; later calls do nothing. */
    @Override
    public void close() {
        cleanable.clean();
    }

    // The cleaning action must not reach the image, or the image would never become unreachable.
    // Holding its lock across a native call keeps the share from going during the call.
    private static final class Share implements Runnable {
        private long instance;

        @Override
        public synchronized void run() {
            long taken = instance;
            instance = 0;
            nativeRelease(taken);
        }
    }

    static native long nativeGetNativeInstance(long address);

    static native void nativeRelease(long instance);

    static native byte[] nativeGetData(long instance);

    static native byte[] nativeGetBytes(long instance);

    static native long nativeGetBytesLength(long instance);

    static native int nativeGetWidth(long instance);

    static native int nativeGetHeight(long instance);

    static native int nativeGetStride(long instance);

    static native int nativeGetImagePixelFormat(long instance);

    static native int nativeGetOrientation(long instance);

    static native ImageTag nativeGetImageTag(long instance);

    static native void nativeSetImageTag(long instance, ImageTag jImageTag);
}
