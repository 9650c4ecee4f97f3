package com.zembrix.suh;

import com.zembrix.core.basic_structures.CapturedResultBase;

/**
 * The documents that a capture detected and normalised, lent by the SDK; read through the document
 * normalizer's bridge library. Safe to use from several threads.
 */
public final class ProcessedDocumentResult extends CapturedResultBase {
    ProcessedDocumentResult(long nativeResult) {
        super(nativeResult);
    }
}
