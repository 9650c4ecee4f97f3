package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the long lines found in the image. Safe to use from several threads. */
public final class LongLinesUnit extends IntermediateResultUnit {
    LongLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
