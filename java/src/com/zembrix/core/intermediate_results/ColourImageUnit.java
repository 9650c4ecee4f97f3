package com.zembrix.core.intermediate_results;

/** A unit holding the colour image. */
public final class ColourImageUnit extends IntermediateResultUnit {
    ColourImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
