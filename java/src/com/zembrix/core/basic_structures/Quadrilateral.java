package com.zembrix.core.basic_structures;

/**
 * A four-sided polygon given by its four corner points, in order, with an id. The quadrilateral
 * owns the points in its array: {@link #close()} closes them.
 */
public class Quadrilateral implements AutoCloseable {
    /** The four corner points; an element stays null until it is set. */
    public Point[] points = new Point[4];
    public int id;

    public Quadrilateral() {
    }

    /** Whether {@code point} lies inside the quadrilateral or on its border. */
    public boolean contains(Point point) {
        return nativeContains(this, point);
    }

    /** The enclosed area, truncated; an area beyond {@code int} gives {@link Integer#MAX_VALUE}. */
    public int getArea() {
        return nativeGetArea(this);
    }

    /** The smallest rectangle holding the four points, with this quadrilateral's id. */
    public Rect getBoundingRect() {
        return nativeGetBoundingRect(this);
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

    static native boolean nativeContains(Quadrilateral thiz, Point jPoint);

    static native int nativeGetArea(Quadrilateral thiz);

    static native Rect nativeGetBoundingRect(Quadrilateral thiz);
}
