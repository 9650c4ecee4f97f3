package com.zembrix.core.basic_structures;

import java.util.function.LongSupplier;

/**
 * A list of points, held in native memory that this object owns until {@link #close()} (or until
 * the garbage collector finds it unreachable). Every use after closing raises
 * {@link NullPointerException}.
 *
 * <p>Not safe to change while another thread uses it; {@code close()} is safe from any thread.
 */
public class Contour extends NativeObject {
    // Address of the native contour, read by the bridge; 0 once closed.
    private long nativeValue;

    /** An empty contour. */
    public Contour() {
        this(Contour::create);
    }

    /**
     * A new contour with the points of {@code other}.
     *
     * @param other the contour to copy
     * @throws NullPointerException when {@code other} is null or closed
     */
    public Contour(Contour other) {
        this(() -> copyOf(other));
    }

    /**
     * Called by the bridge: makes this object's own copy of the native contour at
     * {@code nativeValue}, which the caller keeps and need keep valid only during this call.
     */
    Contour(long nativeValue) {
        this(() -> nativeCreateInstance(nativeValue, 1));
    }

    private Contour(LongSupplier maker) {
        nativeValue = own(maker, Contour::nativeDestroyInstance, null);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance(0, 0);
    }

    private static long copyOf(Contour other) {
        long h = other.acquire();
        try {
            return nativeCreateInstance(h, 1);
        } finally {
            other.release();
        }
    }

    @Override
    protected void onClose() {
        nativeValue = 0;
    }

    /**
     * Replaces the points with copies of {@code points}, in order. When one of them is null or
     * closed, the contour keeps its points and the exception is raised.
     *
     * @param points the new points; the caller keeps them
     */
    public void setPoints(Point... points) {
        long h = acquire();
        // The copy guarded is the copy the bridge reads.
        Point[] taken = (Point[]) acquireAll(points);
        try {
            nativeSetPoints(h, taken);
        } finally {
            releaseAll(taken);
            release();
        }
    }

    /**
     * The number of points.
     *
     * @return the count
     */
    public int getPointsCount() {
        long h = acquire();
        try {
            return nativeGetPointsCount(h);
        } finally {
            release();
        }
    }

    /**
     * A copy of point {@code index}, as a new point that the caller closes.
     *
     * @param index from 0 to {@link #getPointsCount()} - 1
     * @return the new point
     * @throws ArrayIndexOutOfBoundsException for any other index
     */
    public Point getPoint(int index) {
        long h = acquire();
        try {
            return nativeGetPoint(h, index);
        } finally {
            release();
        }
    }

    // count 0: empty; 1: a copy of the contour at nativeValue; any other: nothing, 0.
    static native long nativeCreateInstance(long nativeValue, int count);

    static native void nativeDestroyInstance(long nativeValue);

    static native void nativeSetPoints(long nativeValue, Point[] jPoints);

    static native int nativeGetPointsCount(long nativeValue);

    static native Point nativeGetPoint(long nativeValue, int index);
}
