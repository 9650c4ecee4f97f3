package com.zembrix.pul;

import com.zembrix.core.basic_structures.CapturedResultBase;
import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.mav.ParsedResult;
import com.zembrix.nio.RecognizedTextLinesResult;
import com.zembrix.suh.ProcessedDocumentResult;

/**
 * The result of one capture: its items (barcodes, and the original image when the template asks for
 * it) and its error code and message. A capture that fails still gives a result, whose
 * {@link #getErrorCode()} tells why and which holds no items.
 *
 * <p>It holds a counted reference on the native result, taken when it is made; {@link #close()}
 * gives it back, as does the garbage collector for a result never closed, and
 * {@link NativeLoader#moduleRelease()} for every result. A closed result raises
 * {@link NullPointerException} on every further use. Safe to use from several threads.
 */
public final class CapturedResult extends CapturedResultBase implements AutoCloseable {
    /** Called by the bridge with the address of a native result that the caller lends. */
    CapturedResult(long nativeResult) {
        super(() -> nativeRetain(nativeResult), CapturedResult::nativeRelease, NativeLoader.GENERATION);
        countNativeImages(CapturedResult::nativeGetNativeImages);
    }

    /**
     * The number of items.
     *
     * @return the count; 0 for a capture that failed
     */
    public int getItemsCount() {
        long h = acquire();
        try {
            return nativeGetItemsCount(h);
        } finally {
            release();
        }
    }

    /**
     * The item at the index, as a new item to close; its class follows its type
     * ({@link com.zembrix.core.basic_structures.CapturedResultItem#getType()}): a
     * {@link com.zembrix.kex.BarcodeResultItem} for a barcode.
     *
     * @param index from 0 to {@link #getItemsCount()} - 1
     * @return the item; null when another thread removed it after the index was checked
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
     *
     * @return the items
     */
    public CapturedResultItem[] getItems() {
        return allItems(CapturedResultItem[]::new, CapturedResult::nativeGetItemsCount, CapturedResult::nativeGetItem);
    }

    /**
     * Adds an item that the result does not hold yet; the result takes a reference of its own.
     *
     * @param item the item
     * @throws OrvantaException when the SDK refuses it: a null or closed item, or one held already
     */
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

    /**
     * Removes an item that the result holds.
     *
     * @param item the item
     * @throws NullPointerException when the item is null
     * @throws OrvantaException when the SDK refuses it: a closed item, or one the result does not
     *   hold
     */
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

    /**
     * Whether the result holds the item.
     *
     * @param item the item
     * @return false for a null or closed item
     */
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

    /**
     * The barcodes the capture decoded, as a new result to close.
     *
     * @return the barcodes; null when the capture read none (or failed)
     */
    public DecodedBarcodesResult getDecodedBarcodesResult() {
        long h = acquire();
        try {
            return nativeGetDecodedBarcodesResult(h);
        } finally {
            release();
        }
    }

    /**
     * The recognised text lines; needs the label recognizer's bridge library.
     *
     * @return the lines, or null when there are none (always, with the SDK built here)
     */
    public RecognizedTextLinesResult getRecognizedTextLinesResult() {
        long h = acquire();
        try {
            return nativeGetRecognizedTextLinesResult(h);
        } finally {
            release();
        }
    }

    /**
     * The processed documents; needs the document normalizer's bridge library.
     *
     * @return the documents, or null when there are none (always, with the SDK built here)
     */
    public ProcessedDocumentResult getProcessedDocumentResult() {
        long h = acquire();
        try {
            return nativeGetProcessedDocumentResult(h);
        } finally {
            release();
        }
    }

    /**
     * The parsed codes; needs the code parser's bridge library.
     *
     * @return the codes, or null when there are none (always, with the SDK built here)
     */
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

    // The pixel address and length of each image that the result's items hold.
    static native long[] nativeGetNativeImages(long nativeResult);

    static native void nativeRelease(long nativeResult);

    static native DecodedBarcodesResult nativeGetDecodedBarcodesResult(long nativeResult);

    static native RecognizedTextLinesResult nativeGetRecognizedTextLinesResult(long nativeResult);

    static native ProcessedDocumentResult nativeGetProcessedDocumentResult(long nativeResult);

    static native ParsedResult nativeGetParsedResult(long nativeResult);
}
