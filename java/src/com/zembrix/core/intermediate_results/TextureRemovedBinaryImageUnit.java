package com.zembrix.core.intermediate_results;

/** A unit holding the binary image with texture removed. */
public final class TextureRemovedBinaryImageUnit extends IntermediateResultUnit {
    TextureRemovedBinaryImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
