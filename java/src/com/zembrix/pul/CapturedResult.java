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
 * gives it back, as does the garbage collector for a result never closed, and
 * {@link NativeLoader#moduleRelease()} for every result. A closed result raises
 * {@link NullPointerException} on every further use.
 */
public final class CapturedResult extends CapturedResultBase implements AutoCloseable {
    /** Called by the bridge with the address of a native result that the caller lends. */
    CapturedResult(long nativeResult) {
        super(nativeRetain(nativeResult), CapturedResult::nativeRelease, NativeLoader.GENERATION);
    }

    public int getItemsCount() {
        long h = acquire();
        try {
            return nativeGetItemsCount(h);
        } finally {
            release();
        }
    }

    /**
     * The item at the index, from 0 to {@link #getItemsCount()} less one, as a new item to close.
     *
     * @throws ArrayIndexOutOfBoundsException for any other index
     */
    public CapturedResultItem getItem(int index) {
        long h = acquire();
        try {
            return nativeGetItem(h, index);
        } finally {
            release();
        }
    }

    /**
     * Every item, in order, each a new item to close. When one cannot be made, those made before it
     * are closed and the exception is raised.
     */
    public CapturedResultItem[] getItems() {
        return allItems(CapturedResultItem[]::new, CapturedResult::nativeGetItemsCount, CapturedResult::nativeGetItem);
    }

    /** Adds an item that the result does not hold yet. */
    public void addItem(CapturedResultItem item) {
        long h = acquire();
        acquire(item);
        try {
            nativeAddItem(h, item);
        } finally {
            release(item);
            release();
        }
    }

    /** Removes an item that the result holds. */
    public void removeItem(CapturedResultItem item) {
        long h = acquire();
        acquire(item);
        try {
            nativeRemoveItem(h, item);
        } finally {
            release(item);
            release();
        }
    }

    public boolean hasItem(CapturedResultItem item) {
        long h = acquire();
        acquire(item);
        try {
            return nativeHasItem(h, item);
        } finally {
            release(item);
            release();
        }
    }

    /** The decoded barcodes, as a new result to close, or null when the capture decoded none. */
    public DecodedBarcodesResult getDecodedBarcodesResult() {
        long h = acquire();
        try {
            return nativeGetDecodedBarcodesResult(h);
        } finally {
            release();
        }
    }

    /** The recognised text lines, or null; needs the label recogniser's library. */
    public RecognizedTextLinesResult getRecognizedTextLinesResult() {
        long h = acquire();
        try {
            return nativeGetRecognizedTextLinesResult(h);
        } finally {
            release();
        }
    }

    /** The processed documents, or null; needs the document normaliser's library. */
    public ProcessedDocumentResult getProcessedDocumentResult() {
        long h = acquire();
        try {
            return nativeGetProcessedDocumentResult(h);
        } finally {
            release();
        }
    }

    /** The parsed codes, or null; needs the code parser's library. */
    public ParsedResult getParsedResult() {
        long h = acquire();
        try {
            return nativeGetParsedResult(h);
        } finally {
            release();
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
