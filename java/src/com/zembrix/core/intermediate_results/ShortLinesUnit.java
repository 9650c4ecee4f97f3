package com.zembrix.core.intermediate_results;

/** A unit listing short lines. */
public final class ShortLinesUnit extends IntermediateResultUnit {
    ShortLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
