package com.zembrix.suh;

import java.util.Arrays;
import java.util.Objects;

/**
 * The simplified settings of document normalisation within a router's simplified settings, kept
 * with the template, not used by the SDK built here. The mode arrays hold 8 slots and the page size
 * its width and height (cut or filled with 0 as needed).
 *
 * <p>Its fields are plain fields: not safe to change while another thread reads them.
 */
public class SimplifiedDocumentNormalizerSettings {
    /** Grayscale transformation modes, up to 8. */
    public int[] grayscaleTransformationModes = new int[8];
    /** Grayscale enhancement modes, up to 8. */
    public int[] grayscaleEnhancementModes = new int[8];
    /** The colour mode of normalised documents; 0 by default. */
    public int colourMode;
    /** The page size: width and height, each 0 or more. */
    public int[] pageSize = new int[2];
    /** The brightness change, -100 to 100. */
    public int brightness;
    /** The contrast change, -100 to 100. */
    public int contrast;
    /** Threads of one task; 4 by default. */
    public int maxThreadsInOneTask = 4;
    /** Images whose shorter side is longer are scaled down to it; 2300 by default, 0 never. */
    public int scaleDownThreshold = 2300;
    /** The smallest document, in percent of the image's area, 0 to 100. */
    public int minQuadrilateralAreaRatio;
    /** At most this many documents; 0 for any number. */
    public int expectedDocumentsCount;

    /** The defaults of a template that sets nothing. */
    public SimplifiedDocumentNormalizerSettings() {
    }

    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (!(other instanceof SimplifiedDocumentNormalizerSettings)) {
            return false;
        }
        SimplifiedDocumentNormalizerSettings that = (SimplifiedDocumentNormalizerSettings) other;
        return Arrays.equals(grayscaleTransformationModes, that.grayscaleTransformationModes)
                && Arrays.equals(grayscaleEnhancementModes, that.grayscaleEnhancementModes)
                && colourMode == that.colourMode
                && Arrays.equals(pageSize, that.pageSize)
                && brightness == that.brightness
                && contrast == that.contrast
                && maxThreadsInOneTask == that.maxThreadsInOneTask
                && scaleDownThreshold == that.scaleDownThreshold
                && minQuadrilateralAreaRatio == that.minQuadrilateralAreaRatio
                && expectedDocumentsCount == that.expectedDocumentsCount;
    }

    @Override
    public int hashCode() {
        int hash = Objects.hash(colourMode, brightness, contrast, maxThreadsInOneTask, scaleDownThreshold,
                minQuadrilateralAreaRatio, expectedDocumentsCount);
        hash = 31 * hash + Arrays.hashCode(grayscaleTransformationModes);
        hash = 31 * hash + Arrays.hashCode(grayscaleEnhancementModes);
        return 31 * hash + Arrays.hashCode(pageSize);
    }
}
