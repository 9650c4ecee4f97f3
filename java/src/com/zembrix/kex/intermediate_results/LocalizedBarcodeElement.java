package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.RegionObjectElement;

/**
 * A zone where a barcode was found, before it was decoded. Like every region element it holds a
 * counted reference on its native element; {@link #close()} gives it back. Safe to use from several
 * threads.
 */
public class LocalizedBarcodeElement extends RegionObjectElement {
    /** A new element with an empty location and no possible formats, made by the barcode reader; close it. */
    public LocalizedBarcodeElement() {
        super(LocalizedBarcodeElement::create);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /** Called by the bridge with the address of a native element that the caller lends. */
    LocalizedBarcodeElement(long nativeElement) {
        super(nativeElement);
    }

    /**
     * The formats the barcode may be of.
     *
     * @return a mask of {@link com.zembrix.kex.BarcodeFormat} bits
     */
    public long getPossibleFormats() {
        long h = acquire();
        try {
            return nativeGetPossibleFormats(h);
        } finally {
            release();
        }
    }

    /**
     * The names of the possible formats.
     *
     * @return the names
     */
    public String getPossibleFormatsString() {
        long h = acquire();
        try {
            return nativeGetPossibleFormatsString(h);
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
     * How sure the location is, 0 to 100.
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
     * Sets the formats the barcode may be of.
     *
     * @param possibleFormats a mask of {@link com.zembrix.kex.BarcodeFormat} bits
     */
    public void setPossibleFormats(long possibleFormats) {
        long h = acquire();
        try {
            nativeSetPossibleFormats(h, possibleFormats);
        } finally {
            release();
        }
    }

    /**
     * Moves the zone.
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

    /** A new copy of the element, to close. */
    @Override
    public LocalizedBarcodeElement clone() {
        return cloneAs(LocalizedBarcodeElement::new);
    }

    static native long nativeCreateInstance();

    static native long nativeGetPossibleFormats(long nativeElement);

    static native String nativeGetPossibleFormatsString(long nativeElement);

    static native int nativeGetAngle(long nativeElement);

    static native int nativeGetModuleSize(long nativeElement);

    static native int nativeGetConfidence(long nativeElement);

    static native void nativeSetPossibleFormats(long nativeElement, long formats);

    static native void nativeSetLocation(long nativeElement, Quadrilateral location);
}
