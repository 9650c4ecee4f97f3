package com.zembrix.core.basic_structures;

/**
 * An item of a captured result. It holds a counted reference on the native item, taken when it is
 * made, so it stays usable after the result that delivered it is gone; {@link #close()} gives the
 * reference back, as does the garbage collector for an item never closed, and
 * {@link NativeLoader#moduleRelease()} for every item. A closed item raises
 * {@link NullPointerException} on every further use.
 *
 * <p>Safe to use from several threads.
 */
public class CapturedResultItem extends NativeObject {
    // Address of the native item, read by the bridge; 0 once closed.
    private long nativeItem;

    /**
     * Called by the bridge with the address of a native item that the caller lends.
     *
     * @param nativeItem the address of the native item
     */
    protected CapturedResultItem(long nativeItem) {
        this.nativeItem = own(CapturedResultItem::nativeRetain, nativeItem, CapturedResultItem::nativeRelease,
                NativeLoader.GENERATION);
    }

    @Override
    protected void onClose() {
        nativeItem = 0;
    }

    /**
     * The item's type, which tells its class.
     *
     * @return one of {@link CapturedResultItemType}
     */
    public int getType() {
        long h = acquire();
        try {
            return nativeGetType(h);
        } finally {
            release();
        }
    }

    /**
     * The item this one was derived from, as a new item to close.
     *
     * @return the item, or null when there is none
     */
    public CapturedResultItem getReferenceItem() {
        long h = acquire();
        try {
            return nativeGetReferenceItem(h);
        } finally {
            release();
        }
    }

    /**
     * The name of the target region whose task made the item.
     *
     * @return the name ("roi-" and the template name for the router's captures)
     */
    public String getTargetROIDefName() {
        long h = acquire();
        try {
            return nativeGetTargetROIDefName(h);
        } finally {
            release();
        }
    }

    /**
     * The name of the task that made the item.
     *
     * @return the name ("task-" and the template name for the router's captures)
     */
    public String getTaskName() {
        long h = acquire();
        try {
            return nativeGetTaskName(h);
        } finally {
            release();
        }
    }

    static native int nativeGetType(long nativeItem);

    static native CapturedResultItem nativeGetReferenceItem(long nativeItem);

    static native String nativeGetTargetROIDefName(long nativeItem);

    static native String nativeGetTaskName(long nativeItem);

    static native long nativeRetain(long nativeItem);

    static native void nativeRelease(long nativeItem);

    static native long nativeClone(long nativeItem);
}
