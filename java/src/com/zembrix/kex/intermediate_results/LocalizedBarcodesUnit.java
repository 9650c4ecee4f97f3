package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the barcodes located in the image. */
public final class LocalizedBarcodesUnit extends IntermediateResultUnit {
    LocalizedBarcodesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
