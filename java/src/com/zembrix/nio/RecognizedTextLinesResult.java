package com.zembrix.nio;

import com.zembrix.core.basic_structures.CapturedResultBase;

/** The text lines that a capture recognised. */
public final class RecognizedTextLinesResult extends CapturedResultBase {
    RecognizedTextLinesResult(long nativeResult) {
        super(nativeResult);
    }
}
