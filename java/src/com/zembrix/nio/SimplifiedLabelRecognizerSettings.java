package com.zembrix.nio;

/** The simplified settings of text line recognition within a router's simplified settings. */
public class SimplifiedLabelRecognizerSettings {
    public SimplifiedLabelRecognizerSettings() {
    }
}
