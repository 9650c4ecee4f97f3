package com.zembrix.pul;

import com.zembrix.core.basic_structures.CapturedResultBase;
import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.mav.ParsedResult;
import com.zembrix.nio.RecognizedTextLinesResult;
import com.zembrix.suh.ProcessedDocumentResult;

/**
 * The result of one capture: its items and its error code and message. A capture that fails still
 * gives a result, whose {@link #getErrorCode()} tells why.
 *
 * <p>It holds a counted reference on the native result, taken when it is made; {@link #close()}
 * gives it back, and so does {@link NativeLoader#moduleRelease()} for every result not closed. A
 * closed result raises {@link NullPointerException} on every further use.
 */
public final class CapturedResult extends CapturedResultBase implements AutoCloseable {
    /** Called by the bridge with the address of a native result that the caller lends. */
    CapturedResult(long nativeResult) {
        super(nativeRetain(nativeResult));
    }

    public int getItemsCount() {
        return nativeGetItemsCount(nativeResult);
    }

    /**
     * The item at the index, from 0 to {@link #getItemsCount()} less one, as a new item to close.
     *
     * @throws ArrayIndexOutOfBoundsException for any other index
     */
    public CapturedResultItem getItem(int index) {
        return nativeGetItem(nativeResult, index);
    }

    /** Every item, in order, each a new item to close. */
    public CapturedResultItem[] getItems() {
        int count = getItemsCount();
        CapturedResultItem[] items = new CapturedResultItem[count];
        for (int i = 0; i < count; i++) {
            items[i] = getItem(i);
        }
        return items;
    }

    /** Adds an item that the result does not hold yet. */
    public void addItem(CapturedResultItem item) {
        nativeAddItem(nativeResult, item);
    }

    /** Removes an item that the result holds. */
    public void removeItem(CapturedResultItem item) {
        nativeRemoveItem(nativeResult, item);
    }

    public boolean hasItem(CapturedResultItem item) {
        return nativeHasItem(nativeResult, item);
    }

    /** The decoded barcodes, as a new result to close, or null when the capture decoded none. */
    public DecodedBarcodesResult getDecodedBarcodesResult() {
        return nativeGetDecodedBarcodesResult(nativeResult);
    }

    /** The recognised text lines, or null; needs the label recogniser's library. */
    public RecognizedTextLinesResult getRecognizedTextLinesResult() {
        return nativeGetRecognizedTextLinesResult(nativeResult);
    }

    /** The processed documents, or null; needs the document normaliser's library. */
    public ProcessedDocumentResult getProcessedDocumentResult() {
        return nativeGetProcessedDocumentResult(nativeResult);
    }

    /** The parsed codes, or null; needs the code parser's library. */
    public ParsedResult getParsedResult() {
        return nativeGetParsedResult(nativeResult);
    }

    /** Gives the counted reference back; later calls do nothing. */
    @Override
    public synchronized void close() {
        long result = nativeResult;
        nativeResult = 0;
        if (result != 0) {
            nativeRelease(result);
        }
    }

    static native int nativeGetItemsCount(long nativeResult);

    static native CapturedResultItem nativeGetItem(long nativeResult, int index);

    static native void nativeRemoveItem(long nativeResult, CapturedResultItem item);

    static native boolean nativeHasItem(long nativeResult, CapturedResultItem item);

    static native void nativeAddItem(long nativeResult, CapturedResultItem item);

    static native long nativeRetain(long nativeResult);

    static native void nativeRelease(long nativeResult);

    static native DecodedBarcodesResult nativeGetDecodedBarcodesResult(long nativeResult);

    static native RecognizedTextLinesResult nativeGetRecognizedTextLinesResult(long nativeResult);

    static native ProcessedDocumentResult nativeGetProcessedDocumentResult(long nativeResult);

    static native ParsedResult nativeGetParsedResult(long nativeResult);
}
