package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import java.util.function.LongSupplier;

/**
 * A zone of an image that may hold a barcode: a location and the formats the barcode may be of,
 * held in native memory that this object owns until {@link #close()} (or until the garbage
 * collector finds it unreachable). A closed zone raises {@link NullPointerException} on every
 * further use.
 *
 * <p>Not safe to change while another thread uses it; {@code close()} is safe from any thread.
 */
public class CandidateBarcodeZone extends NativeObject {
    /** Address of the native zone, read by the bridge; 0 once closed. */
    volatile long mInstance;

    /** An empty zone. */
    public CandidateBarcodeZone() {
        NativeLibrary.load();
        take(() -> nativeCreateInstance(0));
    }

    /**
     * A zone of the location and possible formats.
     *
     * @param location the zone's location; the caller keeps it
     * @param possibleFormats a mask of {@link com.zembrix.kex.BarcodeFormat} bits
     * @throws NullPointerException when the location is null
     */
    public CandidateBarcodeZone(Quadrilateral location, long possibleFormats) {
        this();
        try {
            setLocation(location);
            setPossibleFormats(possibleFormats);
        } catch (RuntimeException e) {
            close();
            throw e;
        }
    }

    /**
     * Called by the bridge: makes this object's own copy of the native zone at {@code instance},
     * which the caller keeps and need keep valid only during this call.
     */
    CandidateBarcodeZone(long instance) {
        take(() -> nativeCreateInstance(instance));
    }

    private void take(LongSupplier maker) {
        mInstance = own(maker, CandidateBarcodeZone::nativeDestroyInstance, null);
    }

    @Override
    protected void onClose() {
        mInstance = 0;
    }

    /**
     * Where the zone lies.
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
     * Moves the zone.
     *
     * @param location the new location; the caller keeps it
     * @throws NullPointerException when the location is null; the zone is left as it was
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
     * The formats the barcode may be of.
     *
     * @return a mask of {@link com.zembrix.kex.BarcodeFormat} bits
     */
    public long getPossibleFormats() {
        long h = acquire();
        try {
            return nativeGetPossibleFormats(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the formats the barcode may be of.
     *
     * @param possibleFormats a mask of {@link com.zembrix.kex.BarcodeFormat} bits
     */
    public void setPossibleFormats(long possibleFormats) {
        long h = acquire();
        try {
            nativeSetPossibleFormats(h, possibleFormats);
        } finally {
            release();
        }
    }

    // source 0: an empty zone; any other: a copy of the zone at source.
    static native long nativeCreateInstance(long source);

    static native void nativeDestroyInstance(long instance);

    static native Quadrilateral nativeGetLocation(long instance);

    static native void nativeSetLocation(long instance, Quadrilateral location);

    static native long nativeGetPossibleFormats(long instance);

    static native void nativeSetPossibleFormats(long instance, long formats);
}
