package com.zembrix.core.intermediate_results;

/** A unit holding the grayscale image with texture removed. */
public final class TextureRemovedGrayscaleImageUnit extends IntermediateResultUnit {
    TextureRemovedGrayscaleImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
