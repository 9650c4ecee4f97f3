package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding a barcode image after scaling. */
public final class ScaledBarcodeImageUnit extends IntermediateResultUnit {
    ScaledBarcodeImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
