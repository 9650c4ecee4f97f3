package com.zembrix.nio.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the text lines before post-processing. */
public final class RawTextLinesUnit extends IntermediateResultUnit {
    RawTextLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
