package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.ImageTag;
import com.zembrix.core.basic_structures.NativeLoader;
import com.zembrix.core.basic_structures.NativeObject;
import java.util.function.LongFunction;

/**
 * One unit of an intermediate result: an image, a list of shapes or elements, or values, of one of
 * the {@link IntermediateResultUnitType} types. It holds a counted reference on its native unit,
 * taken when it is made, so it stays usable after the callback that delivered it; {@link #close()}
 * gives the reference back, and so does {@link NativeLoader#moduleRelease()} for every unit not
 * closed. A closed unit raises {@link NullPointerException} on every further use.
 *
 * <p>Safe to use from several threads.
 */
public class IntermediateResultUnit extends NativeObject {
    /** Address of the native unit, read by the bridge; 0 once closed or detached. */
    protected volatile long nativeResultUnit;

    /**
     * Called by the bridge with the address of a native unit that the caller lends.
     *
     * @param nativeResultUnit the address of the native unit
     */
    protected IntermediateResultUnit(long nativeResultUnit) {
        this.nativeResultUnit =
                own(IntermediateResultUnit::nativeRetain, nativeResultUnit, IntermediateResultUnit::nativeRelease,
                        NativeLoader.GENERATION);
        countNativeImages(IntermediateResultUnit::nativeGetNativeImages);
    }

    @Override
    protected void onClose() {
        nativeResultUnit = 0;
    }

    /**
     * The unit's type.
     *
     * @return one bit of {@link IntermediateResultUnitType}
     */
    public long getType() {
        long h = acquire();
        try {
            return nativeGetType(h);
        } finally {
            release();
        }
    }

    /**
     * The unit's own hash id: the original image's hash id, a hyphen and the unit type in
     * hexadecimal (per barcode units add a hyphen and the barcode's index).
     *
     * @return the id; empty when unset
     */
    public String getHashId() {
        long h = acquire();
        try {
            return nativeGetHashId(h);
        } finally {
            release();
        }
    }

    /**
     * The hash id of the image the unit was made from, as its captured result has it.
     *
     * @return the id; empty when unset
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
     * A copy of the tag of the image the unit was made from.
     *
     * @return the tag, or null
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
     * A matrix between the unit's own image and the original or rotated image.
     *
     * @param matrixType which way it maps, one of {@link TransformMatrixType}
     * @return nine values, row by row; the identity for other values
     */
    public double[] getTransformMatrix(int matrixType) {
        long h = acquire();
        try {
            return nativeGetTransformMatrix(h, matrixType);
        } finally {
            release();
        }
    }

    /**
     * Sets a matrix between the unit's own image and the original or rotated image.
     *
     * @param matrixType which way it maps, one of {@link TransformMatrixType}; other values change
     *   nothing
     * @param matrix nine values, row by row
     * @throws NullPointerException when the matrix is null
     * @throws IllegalArgumentException when it holds fewer than nine values
     */
    public void setTransformMatrix(int matrixType, double[] matrix) {
        long h = acquire();
        try {
            nativeSetTransformMatrix(h, matrixType, matrix);
        } finally {
            release();
        }
    }

    /**
     * Sets the unit's own hash id.
     *
     * @param hashId the id; null sets an empty one
     */
    public void setHashId(String hashId) {
        long h = acquire();
        try {
            nativeSetHashId(h, hashId);
        } finally {
            release();
        }
    }

    /**
     * Sets the hash id of the image the unit was made from.
     *
     * @param hashId the id; null sets an empty one
     */
    public void setOriginalImageHashId(String hashId) {
        long h = acquire();
        try {
            nativeSetOriginalImageHashId(h, hashId);
        } finally {
            release();
        }
    }

    /**
     * Gives the unit a copy of the tag of the image it was made from.
     *
     * @param tag the tag
     * @throws NullPointerException when the tag is null
     */
    public void setOriginalImageTag(ImageTag tag) {
        long h = acquire();
        try {
            nativeSetOriginalImageTag(h, tag);
        } finally {
            release();
        }
    }

    /**
     * A count that the SDK keeps with the unit; 0 unless set.
     *
     * @return the count
     */
    public int getUsageCount() {
        long h = acquire();
        try {
            return nativeGetUsageCount(h);
        } finally {
            release();
        }
    }

    /**
     * Sets the count that {@link #getUsageCount()} answers.
     *
     * @param usageCount the count
     */
    public void setUsageCount(int usageCount) {
        long h = acquire();
        try {
            nativeSetUsageCount(h, usageCount);
        } finally {
            release();
        }
    }

    /**
     * Takes over a copy of the other unit's content and hash ids, tag and matrices.
     *
     * @param other a unit of the same type
     * @throws NullPointerException when the other unit is null or closed
     * @throws com.zembrix.core.CoreException when the SDK refuses it (a unit of another type)
     */
    public void replace(IntermediateResultUnit other) {
        long h = acquire();
        try {
            if (other == null) {
                nativeReplace(h, 0);
                return;
            }
            long o = other.acquire();
            try {
                nativeReplace(h, o);
            } finally {
                other.release();
            }
        } finally {
            release();
        }
    }

    /** A new copy of the unit, to close; a unit of another module's type is copied as a plain unit. */
    @Override
    public IntermediateResultUnit clone() {
        return cloneAs(IntermediateResultUnit::new);
    }

    /**
     * Copies the native unit and wraps the copy with {@code maker}, which takes its own reference.
     *
     * @param <U> the unit's class
     * @param maker makes the Java unit of a native one
     * @return the new unit, or null when no copy was made
     */
    protected final <U extends IntermediateResultUnit> U cloneAs(LongFunction<U> maker) {
        return copyAs(IntermediateResultUnit::nativeClone, IntermediateResultUnit::nativeRelease, maker);
    }

    static native String nativeGetHashId(long nativeResultUnit);

    static native String nativeGetOriginalImageHashId(long nativeResultUnit);

    static native ImageTag nativeGetOriginalImageTag(long nativeResultUnit);

    static native double[] nativeGetTransformMatrix(long nativeResultUnit, int matrixType);

    static native void nativeSetTransformMatrix(long nativeResultUnit, int matrixType, double[] matrix);

    static native long nativeGetType(long nativeResultUnit);

    static native long nativeClone(long nativeResultUnit);

    static native void nativeSetHashId(long nativeResultUnit, String hashId);

    static native void nativeSetOriginalImageHashId(long nativeResultUnit, String hashId);

    static native void nativeSetOriginalImageTag(long nativeResultUnit, ImageTag jImageTag);

    static native long nativeRetain(long nativeResultUnit);

    static native void nativeRelease(long nativeResultUnit);

    // The pixel address and length of the image that a unit of the core's image types holds.
    static native long[] nativeGetNativeImages(long nativeResultUnit);

    static native void nativeReplace(long nativeResultUnit, long jOtherResultUnit);

    static native int nativeGetUsageCount(long nativeResultUnit);

    static native void nativeSetUsageCount(long nativeResultUnit, int usageCount);
}
