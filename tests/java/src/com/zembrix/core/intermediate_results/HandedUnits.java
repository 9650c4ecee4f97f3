package com.zembrix.core.intermediate_results;

import com.zembrix.test.UnitControl;
import java.util.ArrayList;
import java.util.List;

/** Java units of stand-in units, made the way a receiver gets them, for tests of other packages. */
public final class HandedUnits {
    private HandedUnits() {
    }

    /** Every unit of the native intermediate result at {@code result}, in order, each to close. */
    public static List<IntermediateResultUnit> of(long result) {
        IntermediateResult java = new IntermediateResult(result);
        List<IntermediateResultUnit> units = new ArrayList<>();
        for (int index = 0; index < java.getCount(); index++) {
            units.add(java.getIntermediateResultUnit(index));
        }
        return units;
    }

    /**
     * The Java unit of a new stand-in unit at {@code address}: the stand-in's own reference is given
     * back at once, so the Java unit's reference is the only one.
     */
    public static <U extends IntermediateResultUnit> U wrap(long address, Class<U> kind) {
        if (address == 0) {
            throw new IllegalArgumentException("no unit");
        }
        long result = UnitControl.makeIntermediateResult(new long[] {address});
        try {
            return kind.cast(new IntermediateResult(result).getIntermediateResultUnit(0));
        } finally {
            UnitControl.freeIntermediateResult(result);
            UnitControl.releaseUnit(address);
        }
    }
}
