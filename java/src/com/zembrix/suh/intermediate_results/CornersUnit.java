package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding the corners found in the image. Safe to use from several threads. */
public final class CornersUnit extends IntermediateResultUnit {
    CornersUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
