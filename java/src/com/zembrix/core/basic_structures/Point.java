package com.zembrix.core.basic_structures;

import java.util.function.LongSupplier;

/**
 * A point with integer coordinates, held in native memory that this object owns until
 * {@link #close()} (or until the garbage collector finds it unreachable). Every use after closing
 * raises {@link NullPointerException}.
 *
 * <p>Not safe to change while another thread uses it; {@code close()} is safe from any thread.
 */
public class Point extends NativeObject {
    // Address of the native point, read by the bridge; 0 once closed.
    private long nativeValue;

    /** The point (0, 0). */
    public Point() {
        this(() -> create(0, 0, 0, 0));
    }

    /**
     * The point (x, y).
     *
     * @param x the x coordinate, in pixels from the left
     * @param y the y coordinate, in pixels from the top
     */
    public Point(int x, int y) {
        this(() -> create(0, x, y, 3));
    }

    /**
     * A new point with the coordinates of {@code other}.
     *
     * @param other the point to copy
     * @throws NullPointerException when {@code other} is null or closed
     */
    public Point(Point other) {
        this(() -> copyOf(other));
    }

    /**
     * Called by the bridge: makes this object's own copy of the native point at
     * {@code nativeValue}, which the caller keeps and need keep valid only during this call.
     */
    Point(long nativeValue) {
        this.nativeValue = own(Point::copyNative, nativeValue, Point::nativeDestroyInstance, null);
    }

    private Point(LongSupplier maker) {
        nativeValue = own(maker, Point::nativeDestroyInstance, null);
    }

    private static long create(long nativeValue, int x, int y, int count) {
        NativeLibrary.load();
        return nativeCreateInstance(nativeValue, x, y, count);
    }

    private static long copyNative(long nativeValue) {
        return nativeCreateInstance(nativeValue, 0, 0, 1);
    }

    private static long copyOf(Point other) {
        long h = other.acquire();
        try {
            return nativeCreateInstance(h, 0, 0, 1);
        } finally {
            other.release();
        }
    }

    @Override
    protected void onClose() {
        nativeValue = 0;
    }

    /**
     * The x coordinate.
     *
     * @return pixels from the left
     */
    public int getX() {
        long h = acquire();
        try {
            return nativeGetItem(h, 0);
        } finally {
            release();
        }
    }

    /**
     * The y coordinate.
     *
     * @return pixels from the top
     */
    public int getY() {
        long h = acquire();
        try {
            return nativeGetItem(h, 1);
        } finally {
            release();
        }
    }

    /**
     * Moves the point.
     *
     * @param x the new x coordinate
     * @param y the new y coordinate
     */
    public void set(int x, int y) {
        long h = acquire();
        try {
            nativeSet(h, x, y);
        } finally {
            release();
        }
    }

    /**
     * The Euclidean distance to {@code other}.
     *
     * @param other the other point
     * @return the distance
     * @throws NullPointerException when {@code other} is null or closed
     */
    public double distanceTo(Point other) {
        long h = acquire();
        long o = other.acquire();
        try {
            return nativeDistanceTo(h, o);
        } finally {
            other.release();
            release();
        }
    }

    /**
     * This point mapped through a 3x3 matrix given row by row (m0 to m8), as a new point that the
     * caller closes: x' = (m0 x + m1 y + m2) / w and y' = (m3 x + m4 y + m5) / w with w = m6 x + m7
     * y + m8, each truncated toward zero.
     *
     * @param matrix nine values, row by row
     * @return the new point
     * @throws IllegalArgumentException when the matrix holds fewer than nine values
     */
    public Point transform(double[] matrix) {
        long h = acquire();
        try {
            return nativeTransformCoordinate(h, matrix);
        } finally {
            release();
        }
    }

    @Override
    public String toString() {
        long h = acquire();
        try {
            return h == 0 ? "Point[closed]" : "Point[" + nativeGetItem(h, 0) + ", " + nativeGetItem(h, 1) + "]";
        } finally {
            release();
        }
    }

    // count 0: (0, 0); 1: a copy of the point at nativeValue; 3: (x, y); any other: nothing, 0.
    static native long nativeCreateInstance(long nativeValue, int x, int y, int count);

    static native void nativeDestroyInstance(long nativeValue);

    static native void nativeSet(long nativeValue, int x, int y);

    static native int nativeGetItem(long nativeValue, int index);

    static native double nativeDistanceTo(long nativeValue, long otherNativeValue);

    static native Point nativeTransformCoordinate(long nativeValue, double[] jTransformationMatrix);
}
