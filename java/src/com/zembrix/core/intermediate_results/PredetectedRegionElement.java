package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;

/**
 * A region found before the task modules run, with the name of the mode that found it and a label.
 * Safe to use from several threads.
 */
public class PredetectedRegionElement extends RegionObjectElement {
    /** A new element with an empty location, made by the image-processing module; close it. */
    public PredetectedRegionElement() {
        super(PredetectedRegionElement::create);
    }

    private static long create() {
        NativeLibrary.load();
        return nativeCreateInstance();
    }

    /** Called by the bridge with the address of a native element that the caller lends. */
    PredetectedRegionElement(long nativeElement) {
        super(nativeElement);
    }

    /**
     * The name of the mode that found the region ("General" for the whole image).
     *
     * @return the name
     */
    public String getModeName() {
        long h = acquire();
        try {
            return nativeGetModeName(h);
        } finally {
            release();
        }
    }

    /**
     * Moves the region.
     *
     * @param location the new location; the caller keeps it
     * @throws NullPointerException when the location is null
     * @throws com.zembrix.core.CoreException when the SDK refuses it
     */
    public void setLocation(Quadrilateral location) {
        long h = acquire();
        NativeObject[] parts = acquireGeometry(new Object[] {location});
        try {
            nativeSetLocation(h, location);
        } finally {
            releaseAll(parts);
            release();
        }
    }

    /**
     * The id of the region's label.
     *
     * @return the id; 0 unless the SDK set one
     */
    public int getLabelId() {
        long h = acquire();
        try {
            return nativeGetLabelId(h);
        } finally {
            release();
        }
    }

    /**
     * The name of the region's label.
     *
     * @return the name; empty unless the SDK set one
     */
    public String getLabelName() {
        long h = acquire();
        try {
            return nativeGetLabelName(h);
        } finally {
            release();
        }
    }

    @Override
    public PredetectedRegionElement clone() {
        return cloneAs(PredetectedRegionElement::new);
    }

    static native long nativeCreateInstance();

    static native String nativeGetModeName(long nativeElement);

    static native void nativeSetLocation(long nativeElement, Quadrilateral jLocation);

    static native int nativeGetLabelId(long nativeElement);

    static native String nativeGetLabelName(long nativeElement);
}
