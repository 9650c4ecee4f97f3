package com.zembrix.core.intermediate_results;

/** A unit holding the scaled colour image. */
public final class ScaledColourImageUnit extends IntermediateResultUnit {
    ScaledColourImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
