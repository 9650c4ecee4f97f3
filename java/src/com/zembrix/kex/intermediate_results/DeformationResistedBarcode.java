package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import java.util.function.LongSupplier;

/**
 * A barcode's image after its deformation was resisted, with the barcode's location and format,
 * held in native memory that this object owns until {@link #close()} (or until the garbage
 * collector finds it unreachable). A closed value raises {@link NullPointerException} on every
 * further use.
 *
 * <p>Not safe to change while another thread uses it; {@code close()} is safe from any thread.
 */
public class DeformationResistedBarcode extends NativeObject {
    /** Address of the native value, read by the bridge; 0 once closed. */
    volatile long mInstance;

    /** A value without image, location or format. */
    public DeformationResistedBarcode() {
        NativeLibrary.load();
        take(() -> nativeCreateInstance(0, null, null, 0, 0));
    }

    /**
     * A value of the parts. The value keeps a copy of the image, so the Java image stays as it was.
     *
     * @param imageData the image
     * @param location where the barcode lies; the caller keeps it
     * @param format one of {@link com.zembrix.kex.BarcodeFormat}
     * @throws NullPointerException when the image or the location is null, or the image is closed
     */
    public DeformationResistedBarcode(ImageData imageData, Quadrilateral location, long format) {
        NativeLibrary.load();
        NativeObject[] points = location == null ? null : acquireAll(location.points);
        acquire(imageData);
        try {
            take(() -> nativeCreateInstance(0, imageData, location, format, 4));
        } finally {
            release(imageData);
            releaseAll(points);
        }
    }

    /**
     * Called by the bridge: makes this object's own copy of the native value at {@code instance},
     * which the caller keeps and need keep valid only during this call.
     */
    DeformationResistedBarcode(long instance) {
        take(() -> nativeCreateInstance(instance, null, null, 0, 1));
    }

    private void take(LongSupplier maker) {
        mInstance = own(maker, DeformationResistedBarcode::nativeDestroyInstance, null);
    }

    @Override
    protected void onClose() {
        mInstance = 0;
    }

    /**
     * The value's image, shared without a copy: it stays valid while Java holds it, also after the
     * value is closed or its image replaced.
     *
     * @return the image, or null when the value has none
     */
    public synchronized ImageData getImageData() {
        long h = acquire();
        try {
            return nativeGetImageData(h, this);
        } finally {
            release();
        }
    }

    /**
     * Gives the value a copy of the image in place of its own.
     *
     * @param imageData the image
     * @throws NullPointerException when the image is null or closed
     */
    public synchronized void setImageData(ImageData imageData) {
        long h = acquire();
        acquire(imageData);
        try {
            nativeSetImageData(h, imageData);
        } finally {
            release(imageData);
            release();
        }
    }

    /**
     * Where the barcode lies.
     *
     * @return a new quadrilateral, whose points the caller closes
     */
    public Quadrilateral getLocation() {
        long h = acquire();
        try {
            return nativeGetLocation(h);
        } finally {
            release();
        }
    }

    /**
     * Moves the barcode.
     *
     * @param location the new location; the caller keeps it
     * @throws NullPointerException when the location is null; the value is left as it was
     */
    public void setLocation(Quadrilateral location) {
        long h = acquire();
        NativeObject[] points = location == null ? null : acquireAll(location.points);
        try {
            nativeSetLocation(h, location);
        } finally {
            releaseAll(points);
            release();
        }
    }

    /**
     * The barcode's format.
     *
     * @return one of {@link com.zembrix.kex.BarcodeFormat}
     */
    public long getFormat() {
        long h = acquire();
        try {
            return nativeGetFormat(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the barcode's format.
     *
     * @param format one of {@link com.zembrix.kex.BarcodeFormat}
     */
    public void setFormat(long format) {
        long h = acquire();
        try {
            nativeSetFormat(h, format);
        } finally {
            release();
        }
    }

    // selector 0: an empty value; 1: a copy of the value at source; any other: a value of the parts.
    static native long nativeCreateInstance(long source, ImageData jImageData, Quadrilateral location, long format,
            int selector);

    static native void nativeDestroyInstance(long instance);

    static native ImageData nativeGetImageData(long instance, Object owner);

    static native void nativeSetImageData(long instance, ImageData jImageData);

    static native Quadrilateral nativeGetLocation(long instance);

    static native void nativeSetLocation(long instance, Quadrilateral location);

    static native long nativeGetFormat(long instance);

    static native void nativeSetFormat(long instance, long format);
}
