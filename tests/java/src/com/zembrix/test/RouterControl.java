package com.zembrix.test;

import com.zembrix.core.basic_structures.CapturedResultBase;
import java.lang.reflect.Field;

/**
 * The stand-in router's test hooks, in the control library that {@link StandInControl} loads:
 * live captured results, items and images, and the reference count of a captured result.
 */
public final class RouterControl {
    static {
        StandInControl.load();
    }

    private RouterControl() {
    }

    public static native long liveCapturedResults();

    public static native long liveCapturedResultArrays();

    /** Original-image items made by captures, clones included. */
    public static native long liveOriginalImageItems();

    /** Every live image of the stand-in core. */
    public static native long liveImages();

    /** Live image source adapters of the stand-in core, peers included. */
    public static native long liveImageSourceAdapters();

    /** Live result receivers, result filters and state listeners of the stand-in router, peers included. */
    public static native long liveRouterCallbacks();

    /** Live routers of the stand-in. */
    public static native long liveRouters();

    /** A native adapter made outside the Java layer, answering {@code more} when asked for more images. */
    public static native long makeNativeAdapter(boolean more);

    public static native void freeNativeAdapter(long adapter);

    /** Sets a native adapter as the input of the native router at {@code router}. */
    public static native int setNativeInput(long router, long adapter);

    /** The address of the native router a Java router holds. */
    public static long routerAddress(Object router) {
        try {
            Field field = router.getClass().getDeclaredField("mInstance");
            field.setAccessible(true);
            return field.getLong(router);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }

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
