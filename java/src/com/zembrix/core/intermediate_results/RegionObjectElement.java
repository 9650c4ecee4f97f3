package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLoader;
import com.zembrix.core.basic_structures.NativeObject;
import com.zembrix.core.basic_structures.Quadrilateral;
import java.util.function.LongFunction;
import java.util.function.LongSupplier;

/**
 * A region found in an image: a location, the element it was derived from and an image. It holds a
 * counted reference on its native element, taken when it is made, so it stays usable after the unit
 * that delivered it is gone; {@link #close()} gives the reference back, and so does
 * {@link NativeLoader#moduleRelease()} for every element not closed. A closed element raises
 * {@link NullPointerException} on every further use.
 *
 * <p>Safe to use from several threads.
 */
public class RegionObjectElement extends NativeObject {
    /** Address of the native element, read by the bridge; 0 once closed. */
    protected volatile long nativeElement;

    /**
     * Called by the bridge with the address of a native element that the caller lends.
     *
     * @param nativeElement the address of the native element
     */
    protected RegionObjectElement(long nativeElement) {
        this.nativeElement = own(RegionObjectElement::nativeRetain, nativeElement, RegionObjectElement::nativeRelease,
                NativeLoader.GENERATION);
    }

    /**
     * Takes over the counted reference that {@code taker} answers, once this object can give it
     * back (see {@link #own}): for element classes whose creators hand over the reference that the
     * core's registry counts for a new element.
     *
     * @param taker makes the native element, counted for this object, and answers its address
     */
    protected RegionObjectElement(LongSupplier taker) {
        this.nativeElement = own(taker, RegionObjectElement::nativeRelease, NativeLoader.GENERATION);
    }

    @Override
    protected void onClose() {
        nativeElement = 0;
    }

    /**
     * Where the element lies, in the coordinates of the unit that holds it.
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
     * The element this one was derived from, as a new element to close.
     *
     * @return the element, or null when there is none
     */
    public RegionObjectElement getReferenceElement() {
        long h = acquire();
        try {
            return nativeGetReferenceElement(h);
        } finally {
            release();
        }
    }

    /**
     * The kind of element, which tells its class.
     *
     * @return one of {@link RegionObjectElementType}
     */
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
     * the element is closed.
     *
     * @return the image, or null when the element has none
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

    /**
     * Copies the native element and wraps the copy with {@code maker}, which takes its own
     * reference.
     *
     * @param <E> the element's class
     * @param maker makes the Java element of a native one
     * @return the new element, or null when no copy was made
     */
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
