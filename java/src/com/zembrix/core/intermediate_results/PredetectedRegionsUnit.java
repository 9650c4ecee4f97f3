package com.zembrix.core.intermediate_results;

/** A unit listing pre-detected regions. */
public final class PredetectedRegionsUnit extends IntermediateResultUnit {
    PredetectedRegionsUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
