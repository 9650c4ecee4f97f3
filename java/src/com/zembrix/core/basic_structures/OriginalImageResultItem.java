package com.zembrix.core.basic_structures;

/**
 * The item of a captured result that holds the image the capture ran on; results hold one when the
 * template's "OutputOriginalImage" is 1. Safe to use from several threads.
 */
public final class OriginalImageResultItem extends CapturedResultItem {
    OriginalImageResultItem(long nativeItem) {
        super(nativeItem);
        countNativeImages(OriginalImageResultItem::nativeGetNativeImages);
    }

    /**
     * A copy of the item's image.
     *
     * @return the image, or null when the item has none
     */
    public ImageData getImageData() {
        long h = acquire();
        try {
            return nativeGetImageData(h);
        } finally {
            release();
        }
    }

    static native ImageData nativeGetImageData(long nativeItem);

    // The pixel address and length of the item's image.
    static native long[] nativeGetNativeImages(long nativeItem);
}
