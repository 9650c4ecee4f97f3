package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.ImageTag;
import com.zembrix.core.basic_structures.NativeLoader;
import com.zembrix.core.basic_structures.NativeObject;
import java.util.function.LongFunction;

/**
 * One unit of an intermediate result. It holds a counted reference on its native unit, taken when
 * it is made, so it stays usable after the callback that delivered it; {@link #close()} gives the
 * reference back, and so does {@link NativeLoader#moduleRelease()} for every unit not closed. A
 * closed unit raises {@link NullPointerException} on every further use.
 */
public class IntermediateResultUnit extends NativeObject {
    /** Address of the native unit, read by the bridge; 0 once closed or detached. */
    protected volatile long nativeResultUnit;

    /** Called by the bridge with the address of a native unit that the caller lends. */
    protected IntermediateResultUnit(long nativeResultUnit) {
        this(nativeRetain(nativeResultUnit), true);
    }

    // Takes over one counted reference.
    private IntermediateResultUnit(long counted, boolean adopt) {
        super(counted, IntermediateResultUnit::nativeRelease, NativeLoader.GENERATION);
        this.nativeResultUnit = counted;
    }

    @Override
    protected void onClose() {
        nativeResultUnit = 0;
    }

    /** The unit's type, one bit of {@link IntermediateResultUnitType}'s mask. */
    public long getType() {
        long h = acquire();
        try {
            return nativeGetType(h);
        } finally {
            release();
        }
    }

    public String getHashId() {
        long h = acquire();
        try {
            return nativeGetHashId(h);
        } finally {
            release();
        }
    }

    public String getOriginalImageHashId() {
        long h = acquire();
        try {
            return nativeGetOriginalImageHashId(h);
        } finally {
            release();
        }
    }

    /** A copy of the tag of the image the unit was made from, or null. */
    public ImageTag getOriginalImageTag() {
        long h = acquire();
        try {
            return nativeGetOriginalImageTag(h);
        } finally {
            release();
        }
    }

    /**
     * The 3x3 matrix, row by row, of a {@link TransformMatrixType}; the identity for other values.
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

    /** Null sets an empty id. */
    public void setHashId(String hashId) {
        long h = acquire();
        try {
            nativeSetHashId(h, hashId);
        } finally {
            release();
        }
    }

    public void setOriginalImageHashId(String hashId) {
        long h = acquire();
        try {
            nativeSetOriginalImageHashId(h, hashId);
        } finally {
            release();
        }
    }

    /** @throws NullPointerException when the tag is null */
    public void setOriginalImageTag(ImageTag tag) {
        long h = acquire();
        try {
            nativeSetOriginalImageTag(h, tag);
        } finally {
            release();
        }
    }

    public int getUsageCount() {
        long h = acquire();
        try {
            return nativeGetUsageCount(h);
        } finally {
            release();
        }
    }

    public void setUsageCount(int usageCount) {
        long h = acquire();
        try {
            nativeSetUsageCount(h, usageCount);
        } finally {
            release();
        }
    }

    /**
     * Takes over a copy of the other unit's content.
     *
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

    /** Copies the native unit and wraps the copy with {@code maker}, which takes its own reference. */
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

    static native void nativeReplace(long nativeResultUnit, long jOtherResultUnit);

    static native int nativeGetUsageCount(long nativeResultUnit);

    static native void nativeSetUsageCount(long nativeResultUnit, int usageCount);
}
