package com.zembrix.kex.intermediate_results;

/** A barcode image whose deformation has been resisted. */
public class DeformationResistedBarcode {
    /** Address of the native value. */
    protected long mInstance;

    DeformationResistedBarcode(long instance) {
        this.mInstance = instance;
    }
}
