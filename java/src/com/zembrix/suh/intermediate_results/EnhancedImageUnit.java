package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding a document image after enhancement. Safe to use from several threads. */
public final class EnhancedImageUnit extends IntermediateResultUnit {
    EnhancedImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
