package com.zembrix.core.basic_structures;

import java.util.function.LongSupplier;

/**
 * A line segment from a start point to an end point, with an id, held in native memory that this
 * object owns until {@link #close()} (or until the garbage collector finds it unreachable). Every
 * use after closing raises {@link NullPointerException}.
 *
 * <p>Not safe to change while another thread uses it; {@code close()} is safe from any thread.
 */
public class LineSegment extends NativeObject {
    /**
     * The two points as the bridge reads them when it converts the segment: the segment's own,
     * kept equal to its native points and closed with it.
     */
    Point startPoint;
    Point endPoint;

    /**
     * A segment with the default id, -1. The segment takes the two points over: they become its
     * own, closed with it, and must not be changed or closed by the caller any more. (The bridge
     * hands over new points in the same way.) If construction fails, the caller keeps them.
     *
     * @param startPoint the start, taken over
     * @param endPoint the end, taken over
     * @throws NullPointerException when a point is null or closed
     */
    public LineSegment(Point startPoint, Point endPoint) {
        this(() -> create(startPoint, endPoint, 0, 3), startPoint, endPoint);
    }

    /**
     * A segment with the given id; it takes the two points over as
     * {@link #LineSegment(Point, Point)} does.
     *
     * @param startPoint the start, taken over
     * @param endPoint the end, taken over
     * @param id the segment's id
     * @throws NullPointerException when a point is null or closed
     */
    public LineSegment(Point startPoint, Point endPoint, int id) {
        this(() -> create(startPoint, endPoint, id, 4), startPoint, endPoint);
    }

    private LineSegment(LongSupplier maker, Point startPoint, Point endPoint) {
        own(maker, LineSegment::nativeDestroyInstance, null);
        this.startPoint = startPoint;
        // One point cannot stand for both ends: setting one end would move the other.
        this.endPoint = endPoint == startPoint ? new Point(endPoint) : endPoint;
    }

    private static long create(Point startPoint, Point endPoint, int id, int count) {
        NativeLibrary.load();
        acquire(startPoint);
        acquire(endPoint);
        try {
            return nativeCreateInstance(0, startPoint, endPoint, id, count);
        } finally {
            release(endPoint);
            release(startPoint);
        }
    }

    /**
     * A copy of the start point, as a new point that the caller closes.
     *
     * @return the new point
     */
    public Point getStartPoint() {
        long h = acquire();
        try {
            return nativeGetStartPoint(h);
        } finally {
            release();
        }
    }

    /**
     * A copy of the end point, as a new point that the caller closes.
     *
     * @return the new point
     */
    public Point getEndPoint() {
        long h = acquire();
        try {
            return nativeGetEndPoint(h);
        } finally {
            release();
        }
    }

    /**
     * Moves the start to the coordinates of {@code point}, which the caller keeps.
     *
     * @param point the new start
     * @throws NullPointerException when the point is null or closed
     */
    public void setStartPoint(Point point) {
        long h = acquire();
        acquire(point);
        try {
            nativeSetStartPoint(h, point);
            startPoint.set(point.getX(), point.getY());
        } finally {
            release(point);
            release();
        }
    }

    /**
     * Moves the end to the coordinates of {@code point}, which the caller keeps.
     *
     * @param point the new end
     * @throws NullPointerException when the point is null or closed
     */
    public void setEndPoint(Point point) {
        long h = acquire();
        acquire(point);
        try {
            nativeSetEndPoint(h, point);
            endPoint.set(point.getX(), point.getY());
        } finally {
            release(point);
            release();
        }
    }

    /**
     * The segment's id.
     *
     * @return the id; -1 for a segment made without one
     */
    public int getId() {
        long h = acquire();
        try {
            return nativeGetId(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the segment's id.
     *
     * @param id the new id
     */
    public void setId(int id) {
        long h = acquire();
        try {
            nativeSetId(h, id);
        } finally {
            release();
        }
    }

    /** Frees the native segment and closes its two points; later calls do nothing. */
    @Override
    public void close() {
        super.close();
        if (startPoint != null) {
            startPoint.close();
        }
        if (endPoint != null) {
            endPoint.close();
        }
    }

    // count 0: default segment; 1: a copy of the segment at nativeValue; 3: (start, end);
    // 4: (start, end, id); any other: nothing, 0.
    static native long nativeCreateInstance(long nativeValue, Point start, Point end, int id, int count);

    static native void nativeDestroyInstance(long nativeValue);

    static native Point nativeGetStartPoint(long nativeValue);

    static native Point nativeGetEndPoint(long nativeValue);

    static native void nativeSetStartPoint(long nativeValue, Point start);

    static native void nativeSetEndPoint(long nativeValue, Point end);

    static native int nativeGetId(long nativeValue);

    static native void nativeSetId(long nativeValue, int id);
}
