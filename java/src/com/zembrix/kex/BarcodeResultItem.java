package com.zembrix.kex;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.Quadrilateral;

/** A decoded barcode: an item of a captured result or of a decoded-barcodes result. */
public final class BarcodeResultItem extends CapturedResultItem {
    BarcodeResultItem(long nativeItem) {
        super(nativeItem);
    }

    /** The barcode's format, a single bit of the SDK's 64-bit format mask. */
    public long getFormat() {
        return nativeGetFormat(nativeItem);
    }

    /** The name of the barcode's format. */
    public String getFormatString() {
        return nativeGetFormatString(nativeItem);
    }

    /** The decoded text. */
    public String getText() {
        return nativeGetText(nativeItem);
    }

    /** A copy of the decoded bytes, exactly as the symbol holds them. */
    public byte[] getBytes() {
        return nativeGetBytes(nativeItem);
    }

    /** Where the barcode lies in the image. */
    public Quadrilateral getLocation() {
        return nativeGetLocation(nativeItem);
    }

    /** Replaces where the barcode lies in the image. */
    public void setLocation(Quadrilateral location) {
        nativeSetLocation(nativeItem, location);
    }

    public int getConfidence() {
        return nativeGetConfidence(nativeItem);
    }

    /** The barcode's angle in degrees. */
    public int getAngle() {
        return nativeGetAngle(nativeItem);
    }

    /** The size of one module of the barcode, in pixels. */
    public int getModuleSize() {
        return nativeGetModuleSize(nativeItem);
    }

    /** The details of the barcode's symbology, or null when it has none. */
    public BarcodeDetails getDetails() {
        return nativeGetDetails(nativeItem);
    }

    /** Whether the barcode was read as a direct part marking. */
    public boolean isDPM() {
        return nativeIsDPM(nativeItem);
    }

    /** Whether the barcode was read mirrored. */
    public boolean isMirrored() {
        return nativeIsMirrored(nativeItem);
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
