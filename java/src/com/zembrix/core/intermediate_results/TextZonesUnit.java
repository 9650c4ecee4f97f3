package com.zembrix.core.intermediate_results;

/** A unit listing text zones. */
public final class TextZonesUnit extends IntermediateResultUnit {
    TextZonesUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }
}
