package com.zembrix.core.intermediate_results;

/** A unit holding the grayscale image. */
public final class GrayscaleImageUnit extends IntermediateResultUnit {
    GrayscaleImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
