package com.zembrix.core.intermediate_results;

/** A unit holding the binary image with text removed. */
public final class TextRemovedBinaryImageUnit extends IntermediateResultUnit {
    TextRemovedBinaryImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
