package com.zembrix.kex;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;

/** A decoded barcode: an item of a captured result or of a decoded-barcodes result. */
public final class BarcodeResultItem extends CapturedResultItem {
    BarcodeResultItem(long nativeItem) {
        super(nativeItem);
    }

    /** The barcode's format, a single bit of the SDK's 64-bit format mask. */
    public long getFormat() {
        long h = acquire();
        try {
            return nativeGetFormat(h);
        } finally {
            release();
        }
    }

    /** The name of the barcode's format. */
    public String getFormatString() {
        long h = acquire();
        try {
            return nativeGetFormatString(h);
        } finally {
            release();
        }
    }

    /** The decoded text. */
    public String getText() {
        long h = acquire();
        try {
            return nativeGetText(h);
        } finally {
            release();
        }
    }

    /** A copy of the decoded bytes, exactly as the symbol holds them. */
    public byte[] getBytes() {
        long h = acquire();
        try {
            return nativeGetBytes(h);
        } finally {
            release();
        }
    }

    /** Where the barcode lies in the image. */
    public Quadrilateral getLocation() {
        long h = acquire();
        try {
            return nativeGetLocation(h);
        } finally {
            release();
        }
    }

    /** Replaces where the barcode lies in the image. */
    public void setLocation(Quadrilateral location) {
        long h = acquire();
        NativeObject[] points = location == null ? null : acquireAll(location.points);
        try {
            nativeSetLocation(h, location);
        } finally {
            releaseAll(points);
            release();
        }
    }

    public int getConfidence() {
        long h = acquire();
        try {
            return nativeGetConfidence(h);
        } finally {
            release();
        }
    }

    /** The barcode's angle in degrees. */
    public int getAngle() {
        long h = acquire();
        try {
            return nativeGetAngle(h);
        } finally {
            release();
        }
    }

    /** The size of one module of the barcode, in pixels. */
    public int getModuleSize() {
        long h = acquire();
        try {
            return nativeGetModuleSize(h);
        } finally {
            release();
        }
    }

    /** The details of the barcode's symbology, or null when it has none. */
    public BarcodeDetails getDetails() {
        long h = acquire();
        try {
            return nativeGetDetails(h);
        } finally {
            release();
        }
    }

    /** Whether the barcode was read as a direct part marking. */
    public boolean isDPM() {
        long h = acquire();
        try {
            return nativeIsDPM(h);
        } finally {
            release();
        }
    }

    /** Whether the barcode was read mirrored. */
    public boolean isMirrored() {
        long h = acquire();
        try {
            return nativeIsMirrored(h);
        } finally {
            release();
        }
    }

    static native long nativeGetFormat(long nativeItem);

    static native String nativeGetFormatString(long nativeItem);

    static native String nativeGetText(long nativeItem);

    static native byte[] nativeGetBytes(long nativeItem);

    static native Quadrilateral nativeGetLocation(long nativeItem);

    static native int nativeGetConfidence(long nativeItem);

    static native int nativeGetAngle(long nativeItem);

    static native int nativeGetModuleSize(long nativeItem);

    static native BarcodeDetails nativeGetDetails(long nativeItem);

    static native boolean nativeIsDPM(long nativeItem);

    static native boolean nativeIsMirrored(long nativeItem);

    static native void nativeSetLocation(long nativeItem, Quadrilateral location);
}
