package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the logical lines of a document. Safe to use from several threads. */
public final class LogicLinesUnit extends IntermediateResultUnit {
    LogicLinesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
