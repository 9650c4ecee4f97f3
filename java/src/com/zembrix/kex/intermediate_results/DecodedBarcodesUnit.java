package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the barcodes decoded from the image. */
public final class DecodedBarcodesUnit extends IntermediateResultUnit {
    DecodedBarcodesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
