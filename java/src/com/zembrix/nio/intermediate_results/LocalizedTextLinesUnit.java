package com.zembrix.nio.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the text lines located in the image. Safe to use from several threads. */
public final class LocalizedTextLinesUnit extends IntermediateResultUnit {
    LocalizedTextLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
