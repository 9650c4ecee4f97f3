package com.zembrix.core.basic_structures;

import java.util.function.IntFunction;
import java.util.function.LongToIntFunction;
import java.util.function.LongSupplier;

/**
 * Base of the results of a capture: the image the capture ran on, its error code and message. The
 * object owns or counts the native result as its subclass decides; once closed it raises
 * {@link NullPointerException} on every further use.
 *
 * <p>Safe to use from several threads.
 */
public abstract class CapturedResultBase extends NativeObject {
    // Address of the native result, read by the bridge; 0 once closed.
    private long nativeResult;

    /**
     * Takes over the native result that {@code taker} answers, once this object can give it back
     * (see {@link #own}); {@code releaser} gives it back.
     *
     * @param taker takes a counted reference on the native result and answers its address; 0 makes
     *   a closed object
     * @param releaser gives the native result back
     * @param generation the generation of the module that counts the result, or null
     */
    protected CapturedResultBase(LongSupplier taker, Releaser releaser, Generation generation) {
        this.nativeResult = own(taker, releaser, generation);
    }

    /**
     * Refers to a result that the SDK owns and lends: closing gives nothing back.
     *
     * @param nativeResult the address of the native result
     */
    protected CapturedResultBase(long nativeResult) {
        this(() -> nativeResult, handle -> { }, null);
    }

    @Override
    protected void onClose() {
        nativeResult = 0;
    }

    /**
     * Makes the item at an index of the native result, as a new item to close.
     *
     * @param <T> the item's class
     */
    @FunctionalInterface
    protected interface ItemAt<T> {
        /**
         * Makes one item.
         *
         * @param nativeResult the address of the native result
         * @param index the item's index
         * @return the new item
         */
        T make(long nativeResult, int index);
    }

    /**
     * Every item, in order, each a new item to close. When one cannot be made, those made before it
     * are closed and the exception is raised.
     *
     * @param <T> the items' class
     * @param newArray makes the array of the items
     * @param count tells how many items the native result holds
     * @param item makes each item
     * @return the items
     */
    protected final <T extends NativeObject> T[] allItems(IntFunction<T[]> newArray, LongToIntFunction count,
            ItemAt<T> item) {
        long h = acquire();
        T[] items = newArray.apply(0);
        int made = 0;
        try {
            items = newArray.apply(count.applyAsInt(h));
            for (; made < items.length; made++) {
                items[made] = item.make(h, made);
            }
            return items;
        } finally {
            release();
            if (made < items.length) {
                for (int i = 0; i < made; i++) {
                    if (items[i] != null) {
                        items[i].close();
                    }
                }
            }
        }
    }

    /**
     * The hash id of the image the capture ran on: the same for the same pixels.
     *
     * @return the hash id
     */
    public String getOriginalImageHashId() {
        long h = acquire();
        try {
            return nativeGetOriginalImageHashId(h);
        } finally {
            release();
        }
    }

    /**
     * A new copy of the tag of the image the capture ran on: a {@link FileImageTag} for a file's
     * page.
     *
     * @return the tag, or null when the image had none
     */
    public ImageTag getOriginalImageTag() {
        long h = acquire();
        try {
            return nativeGetOriginalImageTag(h);
        } finally {
            release();
        }
    }

    /**
     * The capture's rotation transform matrix, the identity when the image was not rotated.
     *
     * @return nine values, a 3x3 matrix row by row
     */
    public double[] getRotationTransformMatrix() {
        long h = acquire();
        try {
            return nativeGetRotationTransformMatrix(h);
        } finally {
            release();
        }
    }

    /**
     * The capture's error code: why it read nothing, or a timeout.
     *
     * @return {@link com.zembrix.core.ErrorCode#EC_OK} for success, else another of
     *   {@link com.zembrix.core.ErrorCode}
     */
    public int getErrorCode() {
        long h = acquire();
        try {
            return nativeGetErrorCode(h);
        } finally {
            release();
        }
    }

    /**
     * The capture's error message.
     *
     * @return the message of {@link #getErrorCode()}
     */
    public String getErrorString() {
        long h = acquire();
        try {
            return nativeGetErrorString(h);
        } finally {
            release();
        }
    }

    static native String nativeGetOriginalImageHashId(long nativeResult);

    static native ImageTag nativeGetOriginalImageTag(long nativeResult);

    static native double[] nativeGetRotationTransformMatrix(long nativeResult);

    static native int nativeGetErrorCode(long nativeResult);

    static native String nativeGetErrorString(long nativeResult);
}
