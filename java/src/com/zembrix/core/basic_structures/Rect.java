package com.zembrix.core.basic_structures;

import java.util.Objects;

/** An axis-aligned rectangle given by its edges, with an id; compared by value. */
public class Rect {
    public int left;
    public int top;
    public int right;
    public int bottom;
    public int id;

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
