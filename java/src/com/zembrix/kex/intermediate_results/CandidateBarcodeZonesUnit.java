package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the zones that may hold a barcode. */
public final class CandidateBarcodeZonesUnit extends IntermediateResultUnit {
    CandidateBarcodeZonesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
