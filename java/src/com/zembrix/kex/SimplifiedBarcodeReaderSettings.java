package com.zembrix.kex;

import java.util.Arrays;
import java.util.Objects;

/**
 * The simplified settings of barcode reading within a router's simplified settings. The arrays hold
 * mode values that the SDK keeps with the template and the SDK built here does not use; a longer
 * array is cut to the slots the SDK has (8, or 10 deblur modes), a shorter one leaves the remaining
 * slots 0, and null leaves them all 0. The pattern reaches the SDK as at most 255 bytes of UTF-8,
 * cut at a whole character.
 *
 * <p>Its fields are plain fields: not safe to change while another thread reads them.
 */
public class SimplifiedBarcodeReaderSettings {
    /**
     * The formats read, a mask of {@link BarcodeFormat} bits; {@link BarcodeFormat#BF_ALL} by
     * default.
     */
    public long barcodeFormatIds = BarcodeFormat.BF_ALL;
    /** At most this many barcodes; 0 for any number. */
    public int expectedBarcodesCount;
    /** Grayscale transformation modes, up to 8; kept, not used by the SDK built here. */
    public int[] grayscaleTransformationModes = new int[8];
    /** Grayscale enhancement modes, up to 8; kept, not used by the SDK built here. */
    public int[] grayscaleEnhancementModes = new int[8];
    /** Localization modes, up to 8; kept, not used by the SDK built here. */
    public int[] localizationModes = new int[8];
    /** Deblur modes, up to 10; kept, not used by the SDK built here. */
    public int[] deblurModes = new int[10];
    /** Barcodes of lower confidence (0 to 100) are dropped; 0 by default. */
    public int minResultConfidence;
    /** Barcodes of fewer characters (code points) are dropped; 0 by default. */
    public int minBarcodeTextLength;
    /**
     * A regular expression (RE2 syntax) that the whole text of a barcode must match; empty for any
     * text.
     */
    public String barcodeTextRegExPattern = "";
    /** Threads of one task, 4 by default; kept, not used by the SDK built here. */
    public int maxThreadsInOneTask = 4;
    /**
     * Images whose shorter side is longer are scaled down to it before reading; 2300 by default, 0
     * never.
     */
    public int scaleDownThreshold = 2300;

    /** The defaults of a template that sets nothing: every format, no filter. */
    public SimplifiedBarcodeReaderSettings() {
    }

    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (!(other instanceof SimplifiedBarcodeReaderSettings)) {
            return false;
        }
        SimplifiedBarcodeReaderSettings that = (SimplifiedBarcodeReaderSettings) other;
        return barcodeFormatIds == that.barcodeFormatIds
                && expectedBarcodesCount == that.expectedBarcodesCount
                && Arrays.equals(grayscaleTransformationModes, that.grayscaleTransformationModes)
                && Arrays.equals(grayscaleEnhancementModes, that.grayscaleEnhancementModes)
                && Arrays.equals(localizationModes, that.localizationModes)
                && Arrays.equals(deblurModes, that.deblurModes)
                && minResultConfidence == that.minResultConfidence
                && minBarcodeTextLength == that.minBarcodeTextLength
                && Objects.equals(barcodeTextRegExPattern, that.barcodeTextRegExPattern)
                && maxThreadsInOneTask == that.maxThreadsInOneTask
                && scaleDownThreshold == that.scaleDownThreshold;
    }

    @Override
    public int hashCode() {
        int hash = Objects.hash(barcodeFormatIds, expectedBarcodesCount, minResultConfidence, minBarcodeTextLength,
                barcodeTextRegExPattern, maxThreadsInOneTask, scaleDownThreshold);
        hash = 31 * hash + Arrays.hashCode(grayscaleTransformationModes);
        hash = 31 * hash + Arrays.hashCode(grayscaleEnhancementModes);
        hash = 31 * hash + Arrays.hashCode(localizationModes);
        return 31 * hash + Arrays.hashCode(deblurModes);
    }
}
