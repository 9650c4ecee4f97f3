package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.kex.BarcodeDetails;

/**
 * A barcode decoded while a capture ran, with its readings. Like every region element it holds a
 * counted reference on its native element; {@link #close()} gives it back. Safe to use from several
 * threads.
 */
public class DecodedBarcodeElement extends RegionObjectElement {
    /** A new empty element made by the barcode reader; close it. */
    public DecodedBarcodeElement() {
        super(DecodedBarcodeElement::create);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /** Called by the bridge with the address of a native element that the caller lends. */
    DecodedBarcodeElement(long nativeElement) {
        super(nativeElement);
    }

    /**
     * The barcode's format.
     *
     * @return one of {@link com.zembrix.kex.BarcodeFormat}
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
     * The name of the barcode's format; empty when the format is no single one.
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
     * The decoded text, read as {@link com.zembrix.kex.BarcodeResultItem#getText()} reads it.
     *
     * @return the text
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
     * @return the answer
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

    /**
     * The barcode's angle, clockwise from the x axis.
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
     * @return pixels; 0 when not known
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
     * How sure the reading is, 0 to 100.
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
     * The number of readings of the barcode.
     *
     * @return the count
     */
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
     * @param index from 0 to {@link #getExtendedBarcodeResultsCount()} - 1
     * @return the reading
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

    /**
     * Sets the format, and with it the format's name.
     *
     * @param format one of {@link com.zembrix.kex.BarcodeFormat}
     */
    public void setFormat(long format) {
        long h = acquire();
        try {
            nativeSetFormat(h, format);
        } finally {
            release();
        }
    }

    /**
     * Sets the text.
     *
     * @param text the text; null sets an empty one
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

    /**
     * Sets the bytes; the element keeps a copy.
     *
     * @param bytes the bytes; null sets none
     */
    public void setBytes(byte[] bytes) {
        long h = acquire();
        try {
            nativeSetBytes(h, bytes);
        } finally {
            release();
        }
    }

    /**
     * Sets how sure the reading is.
     *
     * @param confidence 0 to 100
     */
    public void setConfidence(int confidence) {
        long h = acquire();
        try {
            nativeSetConfidence(h, confidence);
        } finally {
            release();
        }
    }

    /**
     * Moves the barcode.
     *
     * @param location the new location; the caller keeps it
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
