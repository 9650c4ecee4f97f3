package com.zembrix.mav;

import com.zembrix.core.basic_structures.CapturedResultBase;

/**
 * The codes that a capture parsed, lent by the SDK; read through the code parser's bridge library.
 * Safe to use from several threads.
 */
public final class ParsedResult extends CapturedResultBase {
    ParsedResult(long nativeResult) {
        super(nativeResult);
    }
}
