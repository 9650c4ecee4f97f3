package com.zembrix.core.basic_structures;

/** The item of a captured result that holds the image the capture ran on. */
public final class OriginalImageResultItem extends CapturedResultItem {
    OriginalImageResultItem(long nativeItem) {
        super(nativeItem);
    }

    /** A copy of the item's image, or null when it has none. */
    public ImageData getImageData() {
        long h = acquire();
        try {
            return nativeGetImageData(h);
        } finally {
            release();
        }
    }

    static native ImageData nativeGetImageData(long nativeItem);
}
