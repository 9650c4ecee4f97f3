package com.zembrix.core.basic_structures;

/** The item of a captured result that holds the image the capture ran on; borrowed like its base. */
public final class OriginalImageResultItem extends CapturedResultItem {
    OriginalImageResultItem(long nativeItem) {
        super(nativeItem);
    }
}
