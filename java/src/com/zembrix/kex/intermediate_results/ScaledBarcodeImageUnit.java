package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;

/**
 * A unit holding the image the barcodes were read from: its luminance, halved until its longer side
 * is at most 1280 pixels. Safe to use from several threads.
 */
public final class ScaledBarcodeImageUnit extends IntermediateResultUnit {
    ScaledBarcodeImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The unit's image, shared without a copy: it stays valid while Java holds it, also after the
     * unit is closed or its image replaced.
     *
     * @return the image, or null when the unit has none
     */
    public ImageData getImageData() {
        long h = acquire();
        try {
            return nativeGetImageData(h);
        } finally {
            release();
        }
    }

    /**
     * Gives the unit a copy of the image.
     *
     * @param imageData the image
     * @throws NullPointerException when the image is null or closed
     * @throws com.zembrix.kex.BarcodeReaderException when the SDK refuses it
     */
    public void setImageData(ImageData imageData) {
        long h = acquire();
        acquire(imageData);
        try {
            nativeSetImageData(h, imageData);
        } finally {
            release(imageData);
            release();
        }
    }

    @Override
    public ScaledBarcodeImageUnit clone() {
        return cloneAs(ScaledBarcodeImageUnit::new);
    }

    static native ImageData nativeGetImageData(long nativeResultUnit);

    static native void nativeSetImageData(long nativeResultUnit, ImageData jImageData);
}
