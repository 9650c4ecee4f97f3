package com.zembrix.suh;

import java.util.Arrays;
import java.util.Objects;

/**
 * The simplified settings of document normalisation within a router's simplified settings. The
 * mode arrays hold the SDK's values in 8 slots and the page size its width and height (cut or
 * filled with 0 as needed).
 */
public class SimplifiedDocumentNormalizerSettings {
    public int[] grayscaleTransformationModes = new int[8];
    public int[] grayscaleEnhancementModes = new int[8];
    public int colourMode;
    public int[] pageSize = new int[2];
    /** -100 to 100. */
    public int brightness;
    /** -100 to 100. */
    public int contrast;
    public int maxThreadsInOneTask = 4;
    public int scaleDownThreshold = 2300;
    /** 0 to 100. */
    public int minQuadrilateralAreaRatio;
    public int expectedDocumentsCount;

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
