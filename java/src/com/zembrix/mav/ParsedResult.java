package com.zembrix.mav;

import com.zembrix.core.basic_structures.CapturedResultBase;

/** The codes that a capture parsed. */
public final class ParsedResult extends CapturedResultBase {
    ParsedResult(long nativeResult) {
        super(nativeResult);
    }
}
