package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLoader;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import java.util.function.LongFunction;

/**
 * A region found in an image. It holds a counted reference on its native element, taken when it
 * is made, so it stays usable after the unit that delivered it is gone; {@link #close()} gives the
 * reference back, and so does {@link NativeLoader#moduleRelease()} for every element not closed. A
 * closed element raises {@link NullPointerException} on every further use.
 */
public class RegionObjectElement extends NativeObject {
    /** Address of the native element, read by the bridge; 0 once closed. */
    protected volatile long nativeElement;

    /** Called by the bridge with the address of a native element that the caller lends. */
    protected RegionObjectElement(long nativeElement) {
        this(nativeRetain(nativeElement), true);
    }

    /**
     * Takes over one counted reference, for element classes whose creators hand over the
     * reference that the core's registry counts for a new element.
     */
    protected RegionObjectElement(long counted, boolean adopt) {
        super(counted, RegionObjectElement::nativeRelease, NativeLoader.GENERATION);
        this.nativeElement = counted;
    }

    @Override
    protected void onClose() {
        nativeElement = 0;
    }

    public Quadrilateral getLocation() {
        long h = acquire();
        try {
            return nativeGetLocation(h);
        } finally {
            release();
        }
    }

    /** The element this one was derived from, as a new element to close, or null. */
    public RegionObjectElement getReferenceElement() {
        long h = acquire();
        try {
            return nativeGetReferenceElement(h);
        } finally {
            release();
        }
    }

    public int getElementType() {
        long h = acquire();
        try {
            return nativeGetElementType(h);
        } finally {
            release();
        }
    }

    /**
     * The element's image, shared without a copy: it stays valid while Java holds it, also after
     * the element is closed. Null when the element has none.
     */
    public ImageData getImageData() {
        long h = acquire();
        try {
            return nativeGetImageData(h);
        } finally {
            release();
        }
    }

    /** A new copy of the element, to close. */
    @Override
    public RegionObjectElement clone() {
        return cloneAs(RegionObjectElement::new);
    }

    /** Copies the native element and wraps the copy with {@code maker}, which takes its own reference. */
    protected final <E extends RegionObjectElement> E cloneAs(LongFunction<E> maker) {
        return copyAs(RegionObjectElement::nativeClone, RegionObjectElement::nativeRelease, maker);
    }

    static native Quadrilateral nativeGetLocation(long nativeElement);

    static native RegionObjectElement nativeGetReferenceElement(long nativeElement);

    static native int nativeGetElementType(long nativeElement);

    static native long nativeClone(long nativeElement);

    static native long nativeRetain(long nativeElement);

    static native void nativeRelease(long nativeElement);

    static native ImageData nativeGetImageData(long nativeElement);
}
