package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the quadrilaterals detected as documents. Safe to use from several threads. */
public final class DetectedQuadsUnit extends IntermediateResultUnit {
    DetectedQuadsUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
