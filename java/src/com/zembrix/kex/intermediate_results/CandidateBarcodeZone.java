package com.zembrix.kex.intermediate_results;

/** A zone of an image that may hold a barcode. */
public class CandidateBarcodeZone {
    /** Address of the native zone. */
    protected long mInstance;

    CandidateBarcodeZone(long instance) {
        this.mInstance = instance;
    }
}
