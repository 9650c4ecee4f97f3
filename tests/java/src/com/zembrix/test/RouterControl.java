package com.zembrix.test;

import com.zembrix.core.basic_structures.CapturedResultBase;
import java.lang.reflect.Field;

/**
 * The stand-in router's test hooks, in the control library that {@link StandInControl} loads:
 * live captured results, items and images, and the reference count of a captured result.
 */
public final class RouterControl {
    static {
        String path = System.getProperty("zembrix.test.control.library");
        if (path == null || path.isEmpty()) {
            throw new IllegalStateException("zembrix.test.control.library is not set");
        }
        System.load(path);
    }

    private RouterControl() {
    }

    public static native long liveCapturedResults();

    public static native long liveCapturedResultArrays();

    /** Original-image items made by captures, clones included. */
    public static native long liveOriginalImageItems();

    /** Every live image of the stand-in core. */
    public static native long liveImages();

    /** The reference count of a captured result the router made; -1 for any other address. */
    public static native int referenceCount(long result);

    /** The native address a Java result holds; 0 once closed. */
    public static long address(CapturedResultBase result) {
        try {
            Field field = CapturedResultBase.class.getDeclaredField("nativeResult");
            field.setAccessible(true);
            return field.getLong(result);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }
}
