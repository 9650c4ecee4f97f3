package com.zembrix.core.intermediate_results;

/** A unit holding the texture spacing that was detected. */
public final class TextureDetectionResultUnit extends IntermediateResultUnit {
    TextureDetectionResultUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
