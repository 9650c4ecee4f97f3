package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import java.util.function.LongSupplier;

/**
 * A zone of text: a quadrilateral with the indices of its character contours, held in native memory
 * that this object owns until {@link #close()} (or until the garbage collector finds it
 * unreachable). A closed zone raises {@link NullPointerException} on every further use.
 *
 * <p>Not safe to change while another thread uses it; {@code close()} is safe from any thread.
 */
public class TextZone extends NativeObject {
    /** Address of the native zone, read by the bridge; 0 once closed. */
    volatile long mInstance;

    /** An empty zone. */
    public TextZone() {
        NativeLibrary.load();
        take(() -> nativeCreateInstance(0, null, null, 0));
    }

    /**
     * A zone of the location, without indices.
     *
     * @param location the zone's location; the caller keeps it
     * @throws NullPointerException when the location is null
     */
    public TextZone(Quadrilateral location) {
        take(() -> create(location, null, 2));
    }

    /**
     * A zone of the location and indices.
     *
     * @param location the zone's location; the caller keeps it
     * @param charContoursIndices the indices of its character contours, copied
     * @throws NullPointerException when the location or the indices are null
     */
    public TextZone(Quadrilateral location, int[] charContoursIndices) {
        take(() -> create(location, charContoursIndices, 3));
    }

    private static long create(Quadrilateral location, int[] charContoursIndices, int mode) {
        NativeLibrary.load();
        NativeObject[] parts = acquireGeometry(new Object[] {location});
        try {
            return nativeCreateInstance(0, location, charContoursIndices, mode);
        } finally {
            releaseAll(parts);
        }
    }

    /**
     * Called by the bridge: makes this object's own copy of the native zone at {@code instance},
     * which the caller keeps and need keep valid only during this call.
     */
    TextZone(long instance) {
        take(() -> nativeCreateInstance(instance, null, null, 1));
    }

    private void take(LongSupplier maker) {
        mInstance = own(maker, TextZone::nativeDestroyInstance, null);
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
        NativeObject[] parts = acquireGeometry(new Object[] {location});
        try {
            nativeSetLocation(h, location);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    /**
     * The indices of the zone's character contours, in the contours unit of the same image.
     *
     * @return a copy; empty when it has none
     */
    public int[] getCharContoursIndices() {
        long h = acquire();
        try {
            return nativeGetCharContoursIndices(h);
        } finally {
            release();
        }
    }

    /**
     * Replaces the indices with a copy of these.
     *
     * @param charContoursIndices the indices; null or an empty array leaves the zone without any
     */
    public void setCharContoursIndices(int[] charContoursIndices) {
        long h = acquire();
        try {
            nativeSetCharContoursIndices(h, charContoursIndices);
        } finally {
            release();
        }
    }

    // mode 0: empty; 1: a copy of the zone at instance; 2: (location); 3: (location, indices);
    // any other: nothing, 0.
    static native long nativeCreateInstance(long instance, Quadrilateral jloc, int[] jcharContoursIndices, int mode);

    static native void nativeDestroyInstance(long instance);

    static native Quadrilateral nativeGetLocation(long instance);

    static native void nativeSetLocation(long instance, Quadrilateral jLocation);

    static native int[] nativeGetCharContoursIndices(long instance);

    static native void nativeSetCharContoursIndices(long instance, int[] jIndices);
}
