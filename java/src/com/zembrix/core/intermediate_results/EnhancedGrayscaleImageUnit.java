package com.zembrix.core.intermediate_results;

/** A unit holding the enhanced grayscale image. */
public final class EnhancedGrayscaleImageUnit extends IntermediateResultUnit {
    EnhancedGrayscaleImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
