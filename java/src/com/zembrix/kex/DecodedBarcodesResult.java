package com.zembrix.kex;

import com.zembrix.core.basic_structures.CapturedResultBase;

/** The barcodes that a capture decoded. */
public final class DecodedBarcodesResult extends CapturedResultBase {
    DecodedBarcodesResult(long nativeResult) {
        super(nativeResult);
    }
}
