package com.zembrix.nio;

import java.util.Arrays;
import java.util.Objects;

/**
 * The simplified settings of text line recognition within a router's simplified settings. The
 * mode arrays hold the SDK's values in 8 slots (cut or filled with 0 as needed); the model name
 * reaches the SDK as at most 63 bytes of UTF-8 and the pattern as at most 1023, each cut at a whole
 * character.
 */
public class SimplifiedLabelRecognizerSettings {
    public int[] grayscaleTransformationModes = new int[8];
    public int[] grayscaleEnhancementModes = new int[8];
    public String characterModelName = "";
    public String lineStringRegExPattern = "";
    public int maxThreadsInOneTask = 4;
    public int scaleDownThreshold = 2300;

    public SimplifiedLabelRecognizerSettings() {
    }

    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (!(other instanceof SimplifiedLabelRecognizerSettings)) {
            return false;
        }
        SimplifiedLabelRecognizerSettings that = (SimplifiedLabelRecognizerSettings) other;
        return Arrays.equals(grayscaleTransformationModes, that.grayscaleTransformationModes)
                && Arrays.equals(grayscaleEnhancementModes, that.grayscaleEnhancementModes)
                && Objects.equals(characterModelName, that.characterModelName)
                && Objects.equals(lineStringRegExPattern, that.lineStringRegExPattern)
                && maxThreadsInOneTask == that.maxThreadsInOneTask
                && scaleDownThreshold == that.scaleDownThreshold;
    }

    @Override
    public int hashCode() {
        int hash = Objects.hash(characterModelName, lineStringRegExPattern, maxThreadsInOneTask, scaleDownThreshold);
        hash = 31 * hash + Arrays.hashCode(grayscaleTransformationModes);
        return 31 * hash + Arrays.hashCode(grayscaleEnhancementModes);
    }
}
