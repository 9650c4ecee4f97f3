package com.zembrix.kex;

/** The simplified settings of barcode reading within a router's simplified settings. */
public class SimplifiedBarcodeReaderSettings {
    public SimplifiedBarcodeReaderSettings() {
    }
}
