package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageSourceAdapter;

/** An image source adapter of no module but the core's, which tests allocate without running its constructor. */
public class PlainImageSourceAdapter extends ImageSourceAdapter {
    @Override
    public boolean hasNextImageToFetch() {
        return false;
    }
}
