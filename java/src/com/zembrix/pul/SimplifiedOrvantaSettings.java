package com.zembrix.pul;

import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.SimplifiedBarcodeReaderSettings;
import com.zembrix.nio.SimplifiedLabelRecognizerSettings;
import com.zembrix.suh.SimplifiedDocumentNormalizerSettings;

/** The options of a router template that can be read and changed without writing JSON. */
public class SimplifiedOrvantaSettings {
    public int outputOriginalImage;
    /** The region of interest; null for none. */
    public Quadrilateral roi;
    public int roiMeasuredInPercentage;
    public int maxParallelTasks;
    public int timeout;
    public SimplifiedBarcodeReaderSettings barcodeSettings;
    public SimplifiedLabelRecognizerSettings labelSettings;
    public int minImageCaptureInterval;
    public SimplifiedDocumentNormalizerSettings documentSettings;

    public SimplifiedOrvantaSettings() {
    }
}
