package com.zembrix.core.basic_structures;

/**
 * A four-sided polygon given by its four corner points, in order, with an id. The quadrilateral
 * owns the points in its array: {@link #close()} closes them.
 *
 * <p>Its fields are plain fields: not safe to change while another thread uses it.
 */
public class Quadrilateral implements AutoCloseable {
    /**
     * The four corner points, in order around the quadrilateral; an element stays null until it is
     * set.
     */
    public Point[] points = new Point[4];

    /** An id that the quadrilateral carries; 0 unless set. */
    public int id;

    /** A quadrilateral without points, of id 0. */
    public Quadrilateral() {
    }

    /**
     * Whether {@code point} lies inside the quadrilateral or on its border.
     *
     * @param point the point
     * @return false for a null point
     */
    public boolean contains(Point point) {
        NativeObject[] taken = enter(this);
        NativeObject.acquire(point);
        try {
            return nativeContains(this, point);
        } finally {
            NativeObject.release(point);
            NativeObject.releaseAll(taken);
        }
    }

    /**
     * The enclosed area.
     *
     * @return the area in square pixels, truncated; {@link Integer#MAX_VALUE} for an area beyond
     *   {@code int}
     */
    public int getArea() {
        NativeObject[] taken = enter(this);
        try {
            return nativeGetArea(this);
        } finally {
            NativeObject.releaseAll(taken);
        }
    }

    /**
     * The smallest rectangle holding the four points, with this quadrilateral's id.
     *
     * @return a new rectangle
     */
    public Rect getBoundingRect() {
        NativeObject[] taken = enter(this);
        try {
            return nativeGetBoundingRect(this);
        } finally {
            NativeObject.releaseAll(taken);
        }
    }

    /** Closes the points in the array; later calls do nothing. */
    @Override
    public void close() {
        if (points == null) {
            return;
        }
        for (Point point : points) {
            if (point != null) {
                point.close();
            }
        }
    }

    // Guards the points that a native is about to read, so that closing one of them on another
    // thread cannot free it under the native.
    private static NativeObject[] enter(Quadrilateral quadrilateral) {
        NativeLibrary.load();
        return NativeObject.acquireAll(quadrilateral.points);
    }

    static native boolean nativeContains(Quadrilateral thiz, Point jPoint);

    static native int nativeGetArea(Quadrilateral thiz);

    static native Rect nativeGetBoundingRect(Quadrilateral thiz);
}
