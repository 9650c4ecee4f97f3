package com.zembrix.utility;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.pul.CapturedResultFilter;
import com.zembrix.pul.OrvantaRouter;

/**
 * The SDK's result filter that cross-checks the results of continuous capturing over several
 * frames: cross verification drops what a single frame read, deduplication drops what passed
 * within the forget time, and latest overlapping adds what the last frames read. Each setting is
 * made per result item type: the setters take a mask of types, the getters one type. Add it to a
 * router with {@link OrvantaRouter#addResultFilter}.
 */
public class MultiFrameResultCrossFilter extends CapturedResultFilter {
    /** A filter made for no router in particular. */
    public MultiFrameResultCrossFilter() {
        this(null, 0);
    }

    /** A filter made for the router. */
    public MultiFrameResultCrossFilter(OrvantaRouter router) {
        this(router, 1);
    }

    private MultiFrameResultCrossFilter(OrvantaRouter router, int useRouter) {
        NativeLibrary.load();
        long handle;
        acquire(router);
        try {
            handle = nativeCreateInstance(this, router, useRouter);
        } finally {
            release(router);
        }
        if (handle != 0) {
            mInstance = handle;
            own(handle, MultiFrameResultCrossFilter::nativeReleaseInstance, null);
        }
    }

    public void enableResultCrossVerification(int resultItemTypes, boolean enabled) {
        long h = acquire();
        try {
            nativeEnableResultCrossVerification(h, resultItemTypes, enabled);
        } finally {
            release();
        }
    }

    public boolean isResultCrossVerificationEnabled(int type) {
        long h = acquire();
        try {
            return nativeIsResultCrossVerificationEnabled(h, type);
        } finally {
            release();
        }
    }

    public void enableResultDeduplication(int resultItemTypes, boolean enabled) {
        long h = acquire();
        try {
            nativeEnableResultDeduplication(h, resultItemTypes, enabled);
        } finally {
            release();
        }
    }

    public boolean isResultDeduplicationEnabled(int type) {
        long h = acquire();
        try {
            return nativeIsResultDeduplicationEnabled(h, type);
        } finally {
            release();
        }
    }

    /** The milliseconds for which a result that passed is dropped as a duplicate. */
    public void setDuplicateForgetTime(int resultItemTypes, int time) {
        long h = acquire();
        try {
            nativeSetDuplicateForgetTime(h, resultItemTypes, time);
        } finally {
            release();
        }
    }

    public int getDuplicateForgetTime(int type) {
        long h = acquire();
        try {
            return nativeGetDuplicateForgetTime(h, type);
        } finally {
            release();
        }
    }

    /** How many of the last frames latest overlapping draws on. */
    public void setMaxOverlappingFrames(int resultItemTypes, int maxOverlappingFrames) {
        long h = acquire();
        try {
            nativeSetMaxOverlappingFrames(h, resultItemTypes, maxOverlappingFrames);
        } finally {
            release();
        }
    }

    public int getMaxOverlappingFrames(int type) {
        long h = acquire();
        try {
            return nativeGetMaxOverlappingFrames(h, type);
        } finally {
            release();
        }
    }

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
