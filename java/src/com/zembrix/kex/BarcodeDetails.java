package com.zembrix.kex;

/** Details of a decoded barcode that only its symbology has; a subclass per symbology. */
public abstract class BarcodeDetails {
    protected BarcodeDetails() {
    }
}
