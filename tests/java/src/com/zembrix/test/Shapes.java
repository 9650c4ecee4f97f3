package com.zembrix.test;

import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;

/** Geometry values that tests build. */
public final class Shapes {
    private Shapes() {
    }

    /** A quadrilateral of the points (x0, y0) to (x3, y3), given in that order. */
    public static Quadrilateral quad(int... xy) {
        Quadrilateral quad = new Quadrilateral();
        for (int i = 0; i < 4; i++) {
            quad.points[i] = new Point(xy[2 * i], xy[2 * i + 1]);
        }
        return quad;
    }
}
