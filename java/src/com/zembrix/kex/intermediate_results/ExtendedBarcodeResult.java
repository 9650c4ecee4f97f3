package com.zembrix.kex.intermediate_results;

/** One of the alternative readings of a decoded barcode. */
public class ExtendedBarcodeResult extends DecodedBarcodeElement {
    ExtendedBarcodeResult(long nativeElement) {
        super(nativeElement);
    }
}
