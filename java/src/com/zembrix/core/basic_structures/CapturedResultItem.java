package com.zembrix.core.basic_structures;

/**
 * An item of a captured result. It borrows the native item at {@code nativeItem}, which stays
 * valid only while the result that delivered it does.
 */
public class CapturedResultItem {
    /** Address of the borrowed native item. */
    protected long nativeItem;

    protected CapturedResultItem(long nativeItem) {
        this.nativeItem = nativeItem;
    }
}
