package com.zembrix.kex.intermediate_results;

import com.zembrix.core.intermediate_results.RegionObjectElement;

/** A zone where a barcode was found, before it was decoded. */
public class LocalizedBarcodeElement extends RegionObjectElement {
    LocalizedBarcodeElement(long nativeElement) {
        super(nativeElement);
    }
}
