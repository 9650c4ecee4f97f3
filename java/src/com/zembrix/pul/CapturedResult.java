package com.zembrix.pul;

import com.zembrix.core.basic_structures.CapturedResultBase;

/** The result of one capture: its items and its error code and message. */
public final class CapturedResult extends CapturedResultBase {
    CapturedResult(long nativeResult) {
        super(nativeResult);
    }
}
