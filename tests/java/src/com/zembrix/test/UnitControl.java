package com.zembrix.test;

/**
 * The stand-in core's units, elements, intermediate results and observation parameters, made with
 * given values through the control library, and their counts. Addresses are raw native pointers;
 * each test gives back what it made.
 */
public final class UnitControl {
    static {
        StandInControl.load();
    }

    private UnitControl() {
    }

    /** A new empty unit of one of the core's types, one reference for the caller; 0 for another type. */
    public static native long makeUnit(long type);

    /** A new unit without content that answers the given type, one reference for the caller. */
    public static native long makeUnitOfAnyType(long type);

    public static native void releaseUnit(long unit);

    public static native int unitReferenceCount(long unit);

    public static native long liveUnits();

    /** Live values that the stand-in's list and contours units keep (lines, zones, contour sets). */
    public static native long liveValues();

    /** Every coded operation of the unit answers {@code code} from now on; 0 restores them. */
    public static native void injectUnitErrorCode(long unit, int code);

    /** A result holding a reference on each unit; free it with {@link #freeIntermediateResult}. */
    public static native long makeIntermediateResult(long[] units);

    public static native void freeIntermediateResult(long result);

    /** The units a capture makes of the image, as an intermediate result to free. */
    public static native long produceCoreUnits(byte[] pixels, int width, int height, int stride, int format);

    /**
     * A new element of type 0, one reference for the caller.
     *
     * @param corners x and y of the four corners
     * @param gray pixels of a grayscale image of the element, or null for none
     * @param reference an element this one refers to, or 0
     */
    public static native long makeElement(int[] corners, String modeName, int labelId, String labelName, byte[] gray,
            int width, int height, long reference);

    /** A new element that answers the given type, one reference for the caller. */
    public static native long makeElementOfAnyType(int type);

    public static native void releaseElement(long element);

    public static native int elementReferenceCount(long element);

    public static native long liveElements();

    public static native void injectElementErrorCode(long element, int code);

    public static native long makeObservationParameters();

    public static native void freeObservationParameters(long parameters);
}
