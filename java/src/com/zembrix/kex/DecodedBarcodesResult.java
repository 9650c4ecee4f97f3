package com.zembrix.kex;

import com.zembrix.core.basic_structures.CapturedResultBase;
import com.zembrix.core.basic_structures.CapturedResultItem;

/**
 * The barcodes that a capture decoded from one image. It holds a counted reference on the native
 * result, taken when it is made; {@link #close()} gives it back, and so does
 * {@link NativeLoader#moduleRelease()} for every result not closed. A closed result raises
 * {@link NullPointerException} on every further use.
 */
public final class DecodedBarcodesResult extends CapturedResultBase implements AutoCloseable {
    DecodedBarcodesResult(long nativeResult) {
        super(nativeRetain(nativeResult));
    }

    public int getItemsCount() {
        return nativeGetItemsCount(nativeResult);
    }

    /** The item at the index, from 0 to {@link #getItemsCount()} less one. */
    public BarcodeResultItem getItem(int index) {
        return nativeGetItem(nativeResult, index);
    }

    /** Every item, in order. */
    public BarcodeResultItem[] getItems() {
        int count = getItemsCount();
        BarcodeResultItem[] items = new BarcodeResultItem[count];
        for (int i = 0; i < count; i++) {
            items[i] = getItem(i);
        }
        return items;
    }

    /** Adds a barcode item that the result does not hold yet. */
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

    static native BarcodeResultItem nativeGetItem(long nativeResult, int index);

    static native void nativeAddItem(long nativeResult, CapturedResultItem item);

    static native void nativeRemoveItem(long nativeResult, CapturedResultItem item);

    static native boolean nativeHasItem(long nativeResult, CapturedResultItem item);

    static native long nativeRetain(long nativeResult);

    static native void nativeRelease(long nativeResult);
}
