package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding a barcode image with its deformation resisted. */
public final class DeformationResistedBarcodeImageUnit extends IntermediateResultUnit {
    DeformationResistedBarcodeImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
