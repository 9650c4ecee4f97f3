package com.zembrix.core.basic_structures;

/**
 * A list of points, held in native memory that this object owns until {@link #close()}. Every use
 * after closing raises {@link NullPointerException}. A contour is not safe for use from several
 * threads at once.
 */
public class Contour implements AutoCloseable {
    /** Address of the native contour; 0 once closed. Read by the bridge. */
    long nativeValue;

    /** An empty contour. */
    public Contour() {
        nativeValue = nativeCreateInstance(0, 0);
    }

    /** A new contour with the points of {@code other}. */
    public Contour(Contour other) {
        this(other.nativeValue);
    }

    /**
     * Called by the bridge: makes this object's own copy of the native contour at
     * {@code nativeValue}, which the caller keeps and need keep valid only during this call.
     */
    Contour(long nativeValue) {
        this.nativeValue = nativeCreateInstance(nativeValue, 1);
    }

    /**
     * Replaces the points with copies of {@code points}, in order. When one of them is null or
     * closed, the contour keeps its points and the exception is raised.
     */
    public void setPoints(Point... points) {
        nativeSetPoints(nativeValue, points);
    }

    public int getPointsCount() {
        return nativeGetPointsCount(nativeValue);
    }

    /**
     * A copy of point {@code index}, as a new point that the caller closes.
     *
     * @throws ArrayIndexOutOfBoundsException for an index outside 0 to count - 1
     */
    public Point getPoint(int index) {
        return nativeGetPoint(nativeValue, index);
    }

    /** Frees the native contour; later calls do nothing. */
    @Override
    public void close() {
        long value = nativeValue;
        nativeValue = 0;
        nativeDestroyInstance(value);
    }

    // count 0: empty; 1: a copy of the contour at nativeValue; any other: nothing, 0.
    static native long nativeCreateInstance(long nativeValue, int count);

    static native void nativeDestroyInstance(long nativeValue);

    static native void nativeSetPoints(long nativeValue, Point[] jPoints);

    static native int nativeGetPointsCount(long nativeValue);

    static native Point nativeGetPoint(long nativeValue, int index);
}
