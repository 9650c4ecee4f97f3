package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.test.UnitControl;
import java.util.function.Function;

/** Helpers of the unit tests: Java units made from stand-in units the way the bridge hands them out. */
final class Units {
    private Units() {
    }

    /**
     * The Java unit that the bridge makes of a new stand-in unit of {@code type}: the stand-in's own
     * reference is given back at once, so the Java unit's reference is the only one.
     */
    static IntermediateResultUnit wrap(long address) {
        long result = UnitControl.makeIntermediateResult(new long[] {address});
        try {
            return new IntermediateResult(result).getIntermediateResultUnit(0);
        } finally {
            UnitControl.freeIntermediateResult(result);
            UnitControl.releaseUnit(address);
        }
    }

    static <U extends IntermediateResultUnit> U make(long type, Class<U> kind) {
        long address = UnitControl.makeUnit(type);
        if (address == 0) {
            throw new IllegalArgumentException("no unit of type " + type);
        }
        return kind.cast(wrap(address));
    }

    static <T> T withUnit(long type, Function<IntermediateResultUnit, T> use) {
        try (IntermediateResultUnit unit = wrap(UnitControl.makeUnit(type))) {
            return use.apply(unit);
        }
    }

    static int[] corners(Quadrilateral quad) {
        int[] values = new int[8];
        for (int i = 0; i < 4; i++) {
            values[2 * i] = quad.points[i].getX();
            values[2 * i + 1] = quad.points[i].getY();
        }
        return values;
    }

    static final double[] DOUBLE = {2, 0, 0, 0, 2, 0, 0, 0, 1};
}
