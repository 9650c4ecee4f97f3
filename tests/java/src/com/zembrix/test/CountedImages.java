package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Supplier;

/** An image source that hands out what {@code image} makes, {@code count} times, then runs dry. */
public final class CountedImages extends ImageSourceAdapter {
    private final Supplier<ImageData> image;
    private final AtomicInteger remaining;

    public CountedImages(Supplier<ImageData> image, int count) {
        this.image = image;
        remaining = new AtomicInteger(count);
    }

    @Override
    public boolean hasNextImageToFetch() {
        return remaining.get() > 0;
    }

    @Override
    public ImageData getImage() {
        return remaining.getAndDecrement() > 0 ? image.get() : null;
    }
}
