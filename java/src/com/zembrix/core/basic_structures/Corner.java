package com.zembrix.core.basic_structures;

/**
 * Where two lines meet: the kind of corner, the intersection and the two lines. The corner owns
 * the point and lines it holds: {@link #close()} closes them.
 */
public class Corner implements AutoCloseable {
    /** The SDK's corner type code. */
    public int type;
    public Point intersection;
    public LineSegment line1;
    public LineSegment line2;

    public Corner() {
    }

    /** Closes the intersection and the two lines; later calls do nothing. */
    @Override
    public void close() {
        if (intersection != null) {
            intersection.close();
        }
        if (line1 != null) {
            line1.close();
        }
        if (line2 != null) {
            line2.close();
        }
    }
}
