package com.zembrix.utility;

import com.zembrix.core.basic_structures.CapturedResultItemType;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.pul.CapturedResultFilter;
import com.zembrix.pul.OrvantaRouter;

/**
 * The SDK's result filter that cross-checks the results of continuous capturing over several
 * frames: cross verification drops what a single frame read, deduplication drops what passed
 * within the forget time, and latest overlapping adds what the last frames read. Each setting is
 * made per result item type: the setters take a mask of {@link CapturedResultItemType} bits, the
 * getters one type (the lowest bit of the value given). Every setting is off at first, the forget
 * time 3000 ms and the overlapping frames 5; only barcodes are compared, and the other parts pass
 * unchanged. Add it to a router with {@link OrvantaRouter#addResultFilter}; it forgets every frame
 * when capturing starts.
 *
 * <p>Safe to share between threads: its settings may change while a router runs it.
 */
public class MultiFrameResultCrossFilter extends CapturedResultFilter {
    /** A filter made for no router in particular. */
    public MultiFrameResultCrossFilter() {
        this(null, 0);
    }

    /**
     * A filter made for the router; the filter keeps it and does not use it.
     *
     * @param router the router
     */
    public MultiFrameResultCrossFilter(OrvantaRouter router) {
        this(router, 1);
    }

    private MultiFrameResultCrossFilter(OrvantaRouter router, int useRouter) {
        NativeLibrary.load();
        long handle;
        acquire(router);
        try {
            handle = own(() -> nativeCreateInstance(this, router, useRouter),
                    MultiFrameResultCrossFilter::nativeReleaseInstance, null);
        } finally {
            release(router);
        }
        if (handle != 0) {
            mInstance = handle;
        }
    }

    /**
     * Cross verification: a barcode passes only when the frame before read it too.
     *
     * @param resultItemTypes a mask of {@link CapturedResultItemType} bits
     * @param enabled true to turn it on, false to turn it off
     */
    public void enableResultCrossVerification(int resultItemTypes, boolean enabled) {
        long h = acquire();
        try {
            nativeEnableResultCrossVerification(h, resultItemTypes, enabled);
        } finally {
            release();
        }
    }

    /**
     * Whether cross verification is on.
     *
     * @param type one of {@link CapturedResultItemType}
     * @return true when on for that type
     */
    public boolean isResultCrossVerificationEnabled(int type) {
        long h = acquire();
        try {
            return nativeIsResultCrossVerificationEnabled(h, type);
        } finally {
            release();
        }
    }

    /**
     * Deduplication: a barcode that passed within the last forget time is dropped.
     *
     * @param resultItemTypes a mask of {@link CapturedResultItemType} bits
     * @param enabled true to turn it on, false to turn it off
     */
    public void enableResultDeduplication(int resultItemTypes, boolean enabled) {
        long h = acquire();
        try {
            nativeEnableResultDeduplication(h, resultItemTypes, enabled);
        } finally {
            release();
        }
    }

    /**
     * Whether deduplication is on.
     *
     * @param type one of {@link CapturedResultItemType}
     * @return true when on for that type
     */
    public boolean isResultDeduplicationEnabled(int type) {
        long h = acquire();
        try {
            return nativeIsResultDeduplicationEnabled(h, type);
        } finally {
            release();
        }
    }

    /**
     * How long a result that passed is dropped as a duplicate; passing again starts it over.
     *
     * @param resultItemTypes a mask of {@link CapturedResultItemType} bits
     * @param time milliseconds; below 0 counts as 0
     */
    public void setDuplicateForgetTime(int resultItemTypes, int time) {
        long h = acquire();
        try {
            nativeSetDuplicateForgetTime(h, resultItemTypes, time);
        } finally {
            release();
        }
    }

    /**
     * How long a result that passed is dropped as a duplicate.
     *
     * @param type one of {@link CapturedResultItemType}
     * @return milliseconds
     */
    public int getDuplicateForgetTime(int type) {
        long h = acquire();
        try {
            return nativeGetDuplicateForgetTime(h, type);
        } finally {
            release();
        }
    }

    /**
     * How many of the last frames latest overlapping draws on.
     *
     * @param resultItemTypes a mask of {@link CapturedResultItemType} bits
     * @param maxOverlappingFrames the frames; below 0 counts as 0
     */
    public void setMaxOverlappingFrames(int resultItemTypes, int maxOverlappingFrames) {
        long h = acquire();
        try {
            nativeSetMaxOverlappingFrames(h, resultItemTypes, maxOverlappingFrames);
        } finally {
            release();
        }
    }

    /**
     * How many of the last frames latest overlapping draws on.
     *
     * @param type one of {@link CapturedResultItemType}
     * @return the frames
     */
    public int getMaxOverlappingFrames(int type) {
        long h = acquire();
        try {
            return nativeGetMaxOverlappingFrames(h, type);
        } finally {
            release();
        }
    }

    /**
     * Latest overlapping: a part also gets the barcodes that passed in the last frames and that it
     * lacks.
     *
     * @param resultItemTypes a mask of {@link CapturedResultItemType} bits
     * @param enabled true to turn it on, false to turn it off
     */
    public void enableLatestOverlapping(int resultItemTypes, boolean enabled) {
        long h = acquire();
        try {
            nativeEnableLatestOverlapping(h, resultItemTypes, enabled);
        } finally {
            release();
        }
    }

    private static native long nativeCreateInstance(Object thiz, OrvantaRouter router, int useRouter);

    private static native void nativeReleaseInstance(long instance);

    private static native void nativeEnableResultCrossVerification(long instance, int resultItemTypes,
            boolean enabled);

    private static native boolean nativeIsResultCrossVerificationEnabled(long instance, int type);

    private static native void nativeEnableResultDeduplication(long instance, int resultItemTypes, boolean enabled);

    private static native boolean nativeIsResultDeduplicationEnabled(long instance, int type);

    private static native void nativeSetDuplicateForgetTime(long instance, int resultItemTypes, int time);

    private static native int nativeGetDuplicateForgetTime(long instance, int type);

    private static native void nativeSetMaxOverlappingFrames(long instance, int resultItemTypes,
            int maxOverlappingFrames);

    private static native int nativeGetMaxOverlappingFrames(long instance, int type);

    private static native void nativeEnableLatestOverlapping(long instance, int resultItemTypes, boolean enabled);
}
