package com.zembrix.core.basic_structures;

/**
 * An item of a captured result. It holds a counted reference on the native item at
 * {@code nativeItem}, taken when it is made, so it stays usable after the result that delivered
 * it is gone; {@link #close()} gives the reference back, and so does
 * {@link NativeLoader#moduleRelease()} for every item not closed. A closed item raises
 * {@link NullPointerException} on every further use.
 */
public class CapturedResultItem implements AutoCloseable {
    /** Address of the native item; 0 once closed. */
    protected long nativeItem;

    /** Called by the bridge with the address of a native item that the caller lends. */
    protected CapturedResultItem(long nativeItem) {
        this.nativeItem = nativeRetain(nativeItem);
    }

    /** The SDK's item type, a single bit of its item type mask. */
    public int getType() {
        return nativeGetType(nativeItem);
    }

    /** The item this one was derived from, as a new item to close, or null. */
    public CapturedResultItem getReferenceItem() {
        return nativeGetReferenceItem(nativeItem);
    }

    public String getTargetROIDefName() {
        return nativeGetTargetROIDefName(nativeItem);
    }

    public String getTaskName() {
        return nativeGetTaskName(nativeItem);
    }

    /** Gives the counted reference back; later calls do nothing. */
    @Override
    public synchronized void close() {
        long item = nativeItem;
        nativeItem = 0;
        if (item != 0) {
            nativeRelease(item);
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
