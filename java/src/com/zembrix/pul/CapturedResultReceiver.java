package com.zembrix.pul;

import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.mav.ParsedResult;
import com.zembrix.nio.RecognizedTextLinesResult;
import com.zembrix.suh.ProcessedDocumentResult;

/**
 * Receives the results of the router's captures: override the callbacks of interest; the others
 * do nothing. The SDK calls them on its own threads.
 */
public abstract class CapturedResultReceiver {
    /** Address of the native peer; 0 when there is none. */
    protected long mInstance;

    /**
     * @throws UnsupportedOperationException always: the native peer of a receiver is not
     *     available, and a receiver without one could not be registered
     */
    protected CapturedResultReceiver() {
        throw new UnsupportedOperationException(
                "CapturedResultReceiver: native captured result receivers are not available");
    }

    public void onCapturedResultReceived(CapturedResult result) {
    }

    public void onOriginalImageResultReceived(OriginalImageResultItem result) {
    }

    public void onDecodedBarcodesReceived(DecodedBarcodesResult result) {
    }

    public void onRecognizedTextLinesReceived(RecognizedTextLinesResult result) {
    }

    public void onProcessedDocumentResultReceived(ProcessedDocumentResult result) {
    }

    public void onParsedResultsReceived(ParsedResult result) {
    }
}
