package com.zembrix.core.basic_structures;

/**
 * Where two lines meet: the kind of corner, the intersection and the two lines. The corner owns the
 * point and lines it holds: {@link #close()} closes them. Its fields are plain fields: not safe to
 * change while another thread uses it.
 */
public class Corner implements AutoCloseable {
    /**
     * The kind of corner: a value the SDK gives, kept as given; the SDK built here makes no
     * corners.
     */
    public int type;
    /** Where the two lines meet. */
    public Point intersection;
    /** The first line. */
    public LineSegment line1;
    /** The second line. */
    public LineSegment line2;

    /** A corner of type 0 with no point or lines. */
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
