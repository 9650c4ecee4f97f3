package com.zembrix.kex;

import com.zembrix.core.basic_structures.CapturedResultBase;
import com.zembrix.core.basic_structures.CapturedResultItem;

/**
 * The barcodes that a capture decoded from one image
 * ({@link com.zembrix.pul.CapturedResult#getDecodedBarcodesResult()}), in the order the reader
 * found them. It holds a counted reference on the native result, taken when it is made;
 * {@link #close()} gives it back, as does the garbage collector for a result never closed, and
 * {@link NativeLoader#moduleRelease()} for every result. A closed result raises
 * {@link NullPointerException} on every further use.
 *
 * <p>Safe to use from several threads.
 */
public final class DecodedBarcodesResult extends CapturedResultBase implements AutoCloseable {
    DecodedBarcodesResult(long nativeResult) {
        super(() -> nativeRetain(nativeResult), DecodedBarcodesResult::nativeRelease, NativeLoader.GENERATION);
    }

    /**
     * The number of barcodes.
     *
     * @return the count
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
     * The barcode at the index, as a new item to close.
     *
     * @param index from 0 to {@link #getItemsCount()} - 1
     * @return the item; null when another thread removed it after the index was checked
     * @throws ArrayIndexOutOfBoundsException for any other index
     */
    public BarcodeResultItem getItem(int index) {
        long h = acquire();
        try {
            return nativeGetItem(h, index);
        } finally {
            release();
        }
    }

    /**
     * Every barcode, in order, each a new item to close. When one cannot be made, those made before
     * it are closed and the exception is raised.
     *
     * @return the items
     */
    public BarcodeResultItem[] getItems() {
        return allItems(BarcodeResultItem[]::new, DecodedBarcodesResult::nativeGetItemsCount,
                DecodedBarcodesResult::nativeGetItem);
    }

    /**
     * Adds a barcode item that the result does not hold yet; the result takes a reference of its
     * own.
     *
     * @param item a barcode item
     * @throws BarcodeReaderException when the SDK refuses it: a null or closed item, no barcode, or
     *   one held already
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
     * @throws BarcodeReaderException when the SDK refuses it: a null or closed item, or one the
     *   result does not hold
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

    static native int nativeGetItemsCount(long nativeResult);

    static native BarcodeResultItem nativeGetItem(long nativeResult, int index);

    static native void nativeAddItem(long nativeResult, CapturedResultItem item);

    static native void nativeRemoveItem(long nativeResult, CapturedResultItem item);

    static native boolean nativeHasItem(long nativeResult, CapturedResultItem item);

    static native long nativeRetain(long nativeResult);

    static native void nativeRelease(long nativeResult);
}
