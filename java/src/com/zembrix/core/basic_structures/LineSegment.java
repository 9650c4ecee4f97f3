package com.zembrix.core.basic_structures;

/** A line segment between two points. The points are shared, not copied. */
public class LineSegment {
    public Point startPoint;
    public Point endPoint;

    public LineSegment(Point startPoint, Point endPoint) {
        this.startPoint = startPoint;
        this.endPoint = endPoint;
    }
}
