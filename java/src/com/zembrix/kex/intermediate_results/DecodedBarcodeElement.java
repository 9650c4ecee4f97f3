package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.kex.BarcodeDetails;

/**
 * A barcode decoded while a capture ran. Like every region element it holds a counted reference on
 * its native element; {@link #close()} gives it back.
 */
public class DecodedBarcodeElement extends RegionObjectElement {
    /** A new empty element made by the barcode reader; close it. */
    public DecodedBarcodeElement() {
        super(create(), true);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /** Called by the bridge with the address of a native element that the caller lends. */
    DecodedBarcodeElement(long nativeElement) {
        super(nativeElement);
    }

    /** The barcode's format, a bit of the SDK's 64-bit format mask. */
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

    public int getConfidence() {
        long h = acquire();
        try {
            return nativeGetConfidence(h);
        } finally {
            release();
        }
    }

    /** The number of alternative readings of the barcode. */
    public int getExtendedBarcodeResultsCount() {
        long h = acquire();
        try {
            return nativeGetExtendedBarcodeResultsCount(h);
        } finally {
            release();
        }
    }

    /**
     * The reading at {@code index}, as a new element to close.
     *
     * @throws ArrayIndexOutOfBoundsException when the index is out of range
     */
    public ExtendedBarcodeResult getExtendedBarcodeResult(int index) {
        long h = acquire();
        try {
            return nativeGetExtendedBarcodeResult(h, index);
        } finally {
            release();
        }
    }

    /** Sets the format, a bit of the SDK's format mask, and with it the format's name. */
    public void setFormat(long format) {
        long h = acquire();
        try {
            nativeSetFormat(h, format);
        } finally {
            release();
        }
    }

    /**
     * Null sets an empty text.
     *
     * @throws IllegalArgumentException when the text holds the character U+0000
     */
    public void setText(String text) {
        long h = acquire();
        try {
            nativeSetText(h, text);
        } finally {
            release();
        }
    }

    /** The element keeps a copy; null sets no bytes. */
    public void setBytes(byte[] bytes) {
        long h = acquire();
        try {
            nativeSetBytes(h, bytes);
        } finally {
            release();
        }
    }

    public void setConfidence(int confidence) {
        long h = acquire();
        try {
            nativeSetConfidence(h, confidence);
        } finally {
            release();
        }
    }

    /**
     * @throws NullPointerException when the location is null
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses it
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

    /** A new copy of the element, its readings copied too, to close. */
    @Override
    public DecodedBarcodeElement clone() {
        return cloneAs(DecodedBarcodeElement::new);
    }

    static native long nativeCreateInstance();

    static native long nativeGetFormat(long nativeElement);

    static native String nativeGetFormatString(long nativeElement);

    static native String nativeGetText(long nativeElement);

    static native byte[] nativeGetBytes(long nativeElement);

    static native BarcodeDetails nativeGetDetails(long nativeElement);

    static native boolean nativeIsDPM(long nativeElement);

    static native boolean nativeIsMirrored(long nativeElement);

    static native int nativeGetAngle(long nativeElement);

    static native int nativeGetModuleSize(long nativeElement);

    static native int nativeGetConfidence(long nativeElement);

    static native int nativeGetExtendedBarcodeResultsCount(long nativeElement);

    static native ExtendedBarcodeResult nativeGetExtendedBarcodeResult(long nativeElement, int index);

    static native void nativeSetFormat(long nativeElement, long format);

    static native void nativeSetText(long nativeElement, String text);

    static native void nativeSetBytes(long nativeElement, byte[] bytes);

    static native void nativeSetConfidence(long nativeElement, int confidence);

    static native void nativeSetLocation(long nativeElement, Quadrilateral location);
}
