package com.zembrix.kex;

/**
 * Details of a decoded barcode that only its symbology has; a subclass per symbology:
 * {@link OneDCodeDetails}, {@link QRCodeDetails}, {@link PDF417Details}, {@link DataMatrixDetails},
 * {@link AztecDetails}. A copy made for Java: its fields are plain fields, not safe to change while
 * another thread reads them.
 */
public abstract class BarcodeDetails {
    /** Details with every field at its default. */
    protected BarcodeDetails() {
    }
}
