package com.zembrix.suh;

/** The simplified settings of document normalisation within a router's simplified settings. */
public class SimplifiedDocumentNormalizerSettings {
    public SimplifiedDocumentNormalizerSettings() {
    }
}
