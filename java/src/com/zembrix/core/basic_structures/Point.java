package com.zembrix.core.basic_structures;

/**
 * A point with integer coordinates, held in native memory that this object owns until
 * {@link #close()}. Every use after closing raises {@link NullPointerException}. A point is not
 * safe for use from several threads at once.
 */
public class Point implements AutoCloseable {
    /** Address of the native point; 0 once closed. Read by the bridge. */
    long nativeValue;

    /** The point (0, 0). */
    public Point() {
        nativeValue = nativeCreateInstance(0, 0, 0, 0);
    }

    public Point(int x, int y) {
        nativeValue = nativeCreateInstance(0, x, y, 3);
    }

    /** A new point with the coordinates of {@code other}. */
    public Point(Point other) {
        this(other.nativeValue);
    }

    /**
     * Called by the bridge: makes this object's own copy of the native point at
     * {@code nativeValue}, which the caller keeps and need keep valid only during this call.
     */
    Point(long nativeValue) {
        this.nativeValue = nativeCreateInstance(nativeValue, 0, 0, 1);
    }

    public int getX() {
        return nativeGetItem(nativeValue, 0);
    }

    public int getY() {
        return nativeGetItem(nativeValue, 1);
    }

    public void set(int x, int y) {
        nativeSet(nativeValue, x, y);
    }

    /** The Euclidean distance to {@code other}. */
    public double distanceTo(Point other) {
        return nativeDistanceTo(nativeValue, other.nativeValue);
    }

    /**
     * This point mapped through a 3x3 matrix given row by row (m0 to m8), as a new point that the
     * caller closes: x' = (m0 x + m1 y + m2) / w and y' = (m3 x + m4 y + m5) / w with
     * w = m6 x + m7 y + m8, each truncated toward zero.
     *
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public Point transform(double[] matrix) {
        return nativeTransformCoordinate(nativeValue, matrix);
    }

    /** Frees the native point; later calls do nothing. */
    @Override
    public void close() {
        long value = nativeValue;
        nativeValue = 0;
        nativeDestroyInstance(value);
    }

    @Override
    public String toString() {
        return nativeValue == 0 ? "Point[closed]" : "Point[" + getX() + ", " + getY() + "]";
    }

    // count 0: (0, 0); 1: a copy of the point at nativeValue; 3: (x, y); any other: nothing, 0.
    static native long nativeCreateInstance(long nativeValue, int x, int y, int count);

    static native void nativeDestroyInstance(long nativeValue);

    static native void nativeSet(long nativeValue, int x, int y);

    static native int nativeGetItem(long nativeValue, int index);

    static native double nativeDistanceTo(long nativeValue, long otherNativeValue);

    static native Point nativeTransformCoordinate(long nativeValue, double[] jTransformationMatrix);
}
