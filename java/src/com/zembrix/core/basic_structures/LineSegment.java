package com.zembrix.core.basic_structures;

/**
 * A line segment from a start point to an end point, with an id, held in native memory that this
 * object owns until {@link #close()}. Every use after closing raises {@link NullPointerException}.
 * A segment is not safe for use from several threads at once.
 */
public class LineSegment implements AutoCloseable {
    /**
     * The two points as the bridge reads them when it converts the segment: the segment's own,
     * kept equal to its native points and closed with it.
     */
    Point startPoint;
    Point endPoint;

    private long nativeValue;

    /**
     * A segment with the SDK's default id. The segment takes the two points over: they become its
     * own, closed with it, and must not be changed or closed by the caller any more. (The bridge
     * hands over new points in the same way.) If construction fails, the caller keeps them.
     */
    public LineSegment(Point startPoint, Point endPoint) {
        this(nativeCreateInstance(0, startPoint, endPoint, 0, 3), startPoint, endPoint);
    }

    /** A segment with the given id; it takes the two points over as {@link #LineSegment(Point, Point)} does. */
    public LineSegment(Point startPoint, Point endPoint, int id) {
        this(nativeCreateInstance(0, startPoint, endPoint, id, 4), startPoint, endPoint);
    }

    private LineSegment(long nativeValue, Point startPoint, Point endPoint) {
        this.nativeValue = nativeValue;
        this.startPoint = startPoint;
        // One point cannot stand for both ends: setting one end would move the other.
        this.endPoint = endPoint == startPoint ? new Point(endPoint) : endPoint;
    }

    /** A copy of the start point, as a new point that the caller closes. */
    public Point getStartPoint() {
        return nativeGetStartPoint(nativeValue);
    }

    /** A copy of the end point, as a new point that the caller closes. */
    public Point getEndPoint() {
        return nativeGetEndPoint(nativeValue);
    }

    /** Moves the start to the coordinates of {@code point}, which the caller keeps. */
    public void setStartPoint(Point point) {
        nativeSetStartPoint(nativeValue, point);
        startPoint.set(point.getX(), point.getY());
    }

    /** Moves the end to the coordinates of {@code point}, which the caller keeps. */
    public void setEndPoint(Point point) {
        nativeSetEndPoint(nativeValue, point);
        endPoint.set(point.getX(), point.getY());
    }

    public int getId() {
        return nativeGetId(nativeValue);
    }

    public void setId(int id) {
        nativeSetId(nativeValue, id);
    }

    /** Frees the native segment and closes its two points; later calls do nothing. */
    @Override
    public void close() {
        long value = nativeValue;
        nativeValue = 0;
        nativeDestroyInstance(value);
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
