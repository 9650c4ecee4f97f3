package com.zembrix.core.intermediate_results;

/** A unit holding the transformed grayscale image. */
public final class TransformedGrayscaleImageUnit extends IntermediateResultUnit {
    TransformedGrayscaleImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
