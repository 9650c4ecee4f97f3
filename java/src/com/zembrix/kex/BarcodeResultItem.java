package com.zembrix.kex;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;

/**
 * A decoded barcode: an item of a captured result or of a decoded-barcodes result. Its type is
 * {@link com.zembrix.core.basic_structures.CapturedResultItemType#CRIT_BARCODE}. Safe to use from
 * several threads.
 */
public final class BarcodeResultItem extends CapturedResultItem {
    BarcodeResultItem(long nativeItem) {
        super(nativeItem);
    }

    /**
     * The barcode's format.
     *
     * @return one of {@link BarcodeFormat}
     */
    public long getFormat() {
        long h = acquire();
        try {
            return nativeGetFormat(h);
        } finally {
            release();
        }
    }

    /**
     * The name of the barcode's format, such as "QR_CODE" or "EAN_13".
     *
     * @return the name
     */
    public String getFormatString() {
        long h = acquire();
        try {
            return nativeGetFormatString(h);
        } finally {
            release();
        }
    }

    /**
     * The decoded text. The SDK's text is UTF-8 and ends at its first NUL byte; bytes that are not
     * UTF-8 read as U+FFFD. {@link #getBytes()} holds what the symbol holds.
     *
     * @return the text, which may hold control characters such as line breaks
     */
    public String getText() {
        long h = acquire();
        try {
            return nativeGetText(h);
        } finally {
            release();
        }
    }

    /**
     * A copy of the decoded bytes, exactly as the symbol holds them.
     *
     * @return the bytes
     */
    public byte[] getBytes() {
        long h = acquire();
        try {
            return nativeGetBytes(h);
        } finally {
            release();
        }
    }

    /**
     * Where the barcode lies in the image: its four corners in pixels, from the start of the symbol
     * around.
     *
     * @return a new quadrilateral, whose points the caller closes
     */
    public Quadrilateral getLocation() {
        long h = acquire();
        try {
            return nativeGetLocation(h);
        } finally {
            release();
        }
    }

    /**
     * Replaces where the barcode lies in the image.
     *
     * @param location the new location; the caller keeps it
     * @throws NullPointerException when the location is null
     * @throws BarcodeReaderException when the SDK refuses it
     */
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

    /**
     * How sure the reading is, 0 to 100; 100 from the SDK built here.
     *
     * @return the confidence
     */
    public int getConfidence() {
        long h = acquire();
        try {
            return nativeGetConfidence(h);
        } finally {
            release();
        }
    }

    /**
     * The barcode's angle: from the middle of its start edge to that of its end edge, clockwise
     * from the x axis.
     *
     * @return degrees, 0 to 359
     */
    public int getAngle() {
        long h = acquire();
        try {
            return nativeGetAngle(h);
        } finally {
            release();
        }
    }

    /**
     * The size of one module of the barcode.
     *
     * @return pixels; 0 when not known, as from the SDK built here
     */
    public int getModuleSize() {
        long h = acquire();
        try {
            return nativeGetModuleSize(h);
        } finally {
            release();
        }
    }

    /**
     * A copy of the details of the barcode's symbology.
     *
     * @return the details, or null when the symbology has none
     */
    public BarcodeDetails getDetails() {
        long h = acquire();
        try {
            return nativeGetDetails(h);
        } finally {
            release();
        }
    }

    /**
     * Whether the barcode was read as a direct part marking.
     *
     * @return false from the SDK built here
     */
    public boolean isDPM() {
        long h = acquire();
        try {
            return nativeIsDPM(h);
        } finally {
            release();
        }
    }

    /**
     * Whether the barcode was read mirrored.
     *
     * @return the answer
     */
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
