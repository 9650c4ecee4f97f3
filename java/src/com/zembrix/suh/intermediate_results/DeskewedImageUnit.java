package com.zembrix.suh.intermediate_results;

import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/** A unit holding a document image after deskewing. Safe to use from several threads. */
public final class DeskewedImageUnit extends IntermediateResultUnit {
    DeskewedImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
