package com.zembrix.suh;

import com.zembrix.core.basic_structures.CapturedResultBase;

/** The documents that a capture detected and normalised. */
public final class ProcessedDocumentResult extends CapturedResultBase {
    ProcessedDocumentResult(long nativeResult) {
        super(nativeResult);
    }
}
