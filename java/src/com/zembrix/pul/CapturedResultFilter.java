package com.zembrix.pul;

import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.mav.ParsedResult;
import com.zembrix.nio.RecognizedTextLinesResult;
import com.zembrix.suh.ProcessedDocumentResult;

/**
 * Filters the typed results of the router's captures before they reach the receivers: override
 * the callbacks of interest; the others do nothing. The SDK calls them on its own threads.
 */
public abstract class CapturedResultFilter {
    /** Address of the native peer; 0 when there is none. */
    protected long mInstance;

    /**
     * @throws UnsupportedOperationException always: the native peer of a filter is not
     *     available, and a filter without one could not be registered
     */
    protected CapturedResultFilter() {
        throw new UnsupportedOperationException(
                "CapturedResultFilter: native captured result filters are not available");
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
