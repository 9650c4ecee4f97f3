package com.zembrix.core.basic_structures;

import java.util.Objects;

/**
 * An axis-aligned rectangle given by its edges, with an id; compared by value. Its fields are plain
 * fields: not safe to change while another thread reads them.
 */
public class Rect {
    /** The x coordinate of the left edge. */
    public int left;
    /** The y coordinate of the top edge. */
    public int top;
    /** The x coordinate of the right edge, which belongs to the rectangle. */
    public int right;
    /** The y coordinate of the bottom edge, which belongs to the rectangle. */
    public int bottom;
    /** An id that the rectangle carries; 0 unless set. */
    public int id;

    /** The rectangle of all edges 0, id 0. */
    public Rect() {
    }

    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (other == null || other.getClass() != getClass()) {
            return false;
        }
        Rect rect = (Rect) other;
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom
                && id == rect.id;
    }

    @Override
    public int hashCode() {
        return Objects.hash(left, top, right, bottom, id);
    }

    @Override
    public String toString() {
        return "Rect[left=" + left + ", top=" + top + ", right=" + right + ", bottom=" + bottom
                + ", id=" + id + "]";
    }
}
