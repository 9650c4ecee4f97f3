package com.zembrix.core.intermediate_results;

/** A unit holding contours and their hierarchy. */
public final class ContoursUnit extends IntermediateResultUnit {
    ContoursUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
