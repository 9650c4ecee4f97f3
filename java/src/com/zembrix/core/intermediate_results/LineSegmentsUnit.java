package com.zembrix.core.intermediate_results;

/** A unit listing line segments. */
public final class LineSegmentsUnit extends IntermediateResultUnit {
    LineSegmentsUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
