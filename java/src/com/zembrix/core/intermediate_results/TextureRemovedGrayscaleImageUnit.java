package com.zembrix.core.intermediate_results;

import com.zembrix.core.basic_structures.ImageData;

/**
 * A unit holding the grayscale image with its texture removed. Safe to use from several threads.
 */
public final class TextureRemovedGrayscaleImageUnit extends IntermediateResultUnit {
    TextureRemovedGrayscaleImageUnit(long nativeResultUnit) {
        super(nativeResultUnit);
    }

    /**
     * The unit's image, shared without a copy: it stays valid while Java holds it, also after the
     * unit is closed.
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
     * @throws NullPointerException when the image is null
     * @throws com.zembrix.core.CoreException when the SDK refuses it
     */
    public void setImageData(ImageData imageData) {
        long h = acquire();
        try {
            nativeSetImageData(h, imageData);
        } finally {
            release();
        }
    }

    @Override
    public TextureRemovedGrayscaleImageUnit clone() {
        return cloneAs(TextureRemovedGrayscaleImageUnit::new);
    }

    static native ImageData nativeGetImageData(long nativeResultUnit);

    static native void nativeSetImageData(long nativeResultUnit, ImageData jImageData);
}
