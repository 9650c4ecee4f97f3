package com.zembrix.nio.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the text lines recognised in the image. Safe to use from several threads. */
public final class RecognizedTextLinesUnit extends IntermediateResultUnit {
    RecognizedTextLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
