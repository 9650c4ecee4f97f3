package com.zembrix.nio;

import com.zembrix.core.basic_structures.CapturedResultBase;

/**
 * The text lines that a capture recognised, lent by the SDK; read through the label recognizer's
 * bridge library. Safe to use from several threads.
 */
public final class RecognizedTextLinesResult extends CapturedResultBase {
    RecognizedTextLinesResult(long nativeResult) {
        super(nativeResult);
    }
}
