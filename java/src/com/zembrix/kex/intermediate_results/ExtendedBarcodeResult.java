package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;

/**
 * One of the readings of a decoded barcode, with the image it was sampled from. Safe to use from
 * several threads.
 */
public class ExtendedBarcodeResult extends DecodedBarcodeElement {
    /** Called by the bridge with the address of a native reading that the caller lends. */
    ExtendedBarcodeResult(long nativeElement) {
        super(nativeElement);
    }

    /**
     * The kind of reading.
     *
     * @return one of {@link ExtendedBarcodeResultType}
     */
    public int getExtendedBarcodeResultType() {
        long h = acquire();
        try {
            return nativeGetExtendedBarcodeResultType(h);
        } finally {
            release();
        }
    }

    /**
     * How deformed the barcode was found; 0 from the SDK built here.
     *
     * @return the deformation
     */
    public int getDeformation() {
        long h = acquire();
        try {
            return nativeGetDeformation(h);
        } finally {
            release();
        }
    }

    /**
     * How clear the sampling image is: its contrast, 0 to 100.
     *
     * @return the clarity
     */
    public int getClarity() {
        long h = acquire();
        try {
            return nativeGetClarity(h);
        } finally {
            release();
        }
    }

    /**
     * The image the reading was sampled from, shared without a copy: it stays valid while Java
     * holds it, also after the reading is closed.
     *
     * @return the image, or null when the reading has none
     */
    public ImageData getSamplingImage() {
        long h = acquire();
        try {
            return nativeGetSamplingImage(h);
        } finally {
            release();
        }
    }

    /** A new copy of the reading, to close. */
    @Override
    public ExtendedBarcodeResult clone() {
        return cloneAs(ExtendedBarcodeResult::new);
    }

    static native int nativeGetExtendedBarcodeResultType(long nativeElement);

    static native int nativeGetDeformation(long nativeElement);

    static native int nativeGetClarity(long nativeElement);

    static native ImageData nativeGetSamplingImage(long nativeElement);
}
