package com.zembrix.core.intermediate_results;

/** A unit holding the binary image. */
public final class BinaryImageUnit extends IntermediateResultUnit {
    BinaryImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
