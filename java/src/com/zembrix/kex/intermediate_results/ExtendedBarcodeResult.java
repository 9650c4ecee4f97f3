package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;

/** One of the alternative readings of a decoded barcode, with the image it was sampled from. */
public class ExtendedBarcodeResult extends DecodedBarcodeElement {
    /** Called by the bridge with the address of a native reading that the caller lends. */
    ExtendedBarcodeResult(long nativeElement) {
        super(nativeElement);
    }

    /** The kind of reading: 0 standard, 1 candidate, 2 partial. */
    public int getExtendedBarcodeResultType() {
        long h = acquire();
        try {
            return nativeGetExtendedBarcodeResultType(h);
        } finally {
            release();
        }
    }

    public int getDeformation() {
        long h = acquire();
        try {
            return nativeGetDeformation(h);
        } finally {
            release();
        }
    }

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
     * holds it, also after the reading is closed. Null when the reading has none.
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
