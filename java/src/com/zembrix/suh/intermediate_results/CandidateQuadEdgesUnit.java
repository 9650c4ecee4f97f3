package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the edges that may bound a document. Safe to use from several threads. */
public final class CandidateQuadEdgesUnit extends IntermediateResultUnit {
    CandidateQuadEdgesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
