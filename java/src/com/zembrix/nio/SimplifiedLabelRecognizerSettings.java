package com.zembrix.nio;

import java.util.Arrays;
import java.util.Objects;

/**
 * The simplified settings of text line recognition within a router's simplified settings, kept with
 * the template, not used by the SDK built here. The mode arrays hold 8 slots (cut or filled with 0
 * as needed); the model name reaches the SDK as at most 63 bytes of UTF-8 and the pattern as at
 * most 1023, each cut at a whole character.
 *
 * <p>Its fields are plain fields: not safe to change while another thread reads them.
 */
public class SimplifiedLabelRecognizerSettings {
    /** Grayscale transformation modes, up to 8. */
    public int[] grayscaleTransformationModes = new int[8];
    /** Grayscale enhancement modes, up to 8. */
    public int[] grayscaleEnhancementModes = new int[8];
    /** The name of the character model; empty by default. */
    public String characterModelName = "";
    /** A regular expression that recognised lines must match; empty for any line. */
    public String lineStringRegExPattern = "";
    /** Threads of one task; 4 by default. */
    public int maxThreadsInOneTask = 4;
    /** Images whose shorter side is longer are scaled down to it; 2300 by default, 0 never. */
    public int scaleDownThreshold = 2300;

    /** The defaults of a template that sets nothing. */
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
