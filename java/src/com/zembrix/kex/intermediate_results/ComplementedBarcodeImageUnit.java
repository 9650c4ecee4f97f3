package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding a barcode image with missing parts complemented. */
public final class ComplementedBarcodeImageUnit extends IntermediateResultUnit {
    ComplementedBarcodeImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
