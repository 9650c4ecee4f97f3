package com.zembrix.core.basic_structures;

/** Where two lines meet: the kind of corner, the intersection and the two lines. */
public class Corner {
    /** The SDK's corner type code. */
    public int type;
    public Point intersection;
    public LineSegment line1;
    public LineSegment line2;

    public Corner() {
    }
}
