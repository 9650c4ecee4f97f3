package com.zembrix.nio.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the text lines before post-processing. Safe to use from several threads. */
public final class RawTextLinesUnit extends IntermediateResultUnit {
    RawTextLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
