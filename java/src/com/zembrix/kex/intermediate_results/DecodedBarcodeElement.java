package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.RegionObjectElement;

/** A barcode decoded while a capture ran. */
public class DecodedBarcodeElement extends RegionObjectElement {
    DecodedBarcodeElement(long nativeElement) {
        super(nativeElement);
    }
}
