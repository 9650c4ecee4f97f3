package com.zembrix.core.basic_structures;

import java.util.function.IntFunction;
import java.util.function.LongToIntFunction;

/**
 * Base of the results of a capture. The object owns or counts the native result at
 * {@code nativeResult} as its subclass decides; once closed it raises {@link NullPointerException}
 * on every further use.
 */
public abstract class CapturedResultBase extends NativeObject {
    // Address of the native result, read by the bridge; 0 once closed.
    private long nativeResult;

    /** Takes over {@code nativeResult}, which {@code releaser} gives back. */
    protected CapturedResultBase(long nativeResult, Releaser releaser, Generation generation) {
        super(nativeResult, releaser, generation);
        this.nativeResult = nativeResult;
    }

    /** Refers to a result that the SDK owns and lends: closing gives nothing back. */
    protected CapturedResultBase(long nativeResult) {
        this(nativeResult, handle -> { }, null);
    }

    @Override
    protected void onClose() {
        nativeResult = 0;
    }

    /** Makes the item at an index of the native result, as a new item to close. */
    @FunctionalInterface
    protected interface ItemAt<T> {
        T make(long nativeResult, int index);
    }

    /**
     * Every item, in order, each a new item to close: {@code count} tells how many, {@code item}
     * makes each. When one cannot be made, those made before it are closed and the exception is
     * raised.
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

    /** The hash id of the image the capture ran on. */
    public String getOriginalImageHashId() {
        long h = acquire();
        try {
            return nativeGetOriginalImageHashId(h);
        } finally {
            release();
        }
    }

    /** A new copy of the tag of the image the capture ran on, or null. */
    public ImageTag getOriginalImageTag() {
        long h = acquire();
        try {
            return nativeGetOriginalImageTag(h);
        } finally {
            release();
        }
    }

    /** The capture's rotation transform matrix: nine values, a 3x3 matrix row by row. */
    public double[] getRotationTransformMatrix() {
        long h = acquire();
        try {
            return nativeGetRotationTransformMatrix(h);
        } finally {
            release();
        }
    }

    /** The SDK's error code of the capture; 0 for success. */
    public int getErrorCode() {
        long h = acquire();
        try {
            return nativeGetErrorCode(h);
        } finally {
            release();
        }
    }

    /** The SDK's error message of the capture. */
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
