package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.utility.ProactiveImageSourceAdapter;

/** A proactive adapter subclass that tests allocate without running its constructor. */
public class PlainProactiveAdapter extends ProactiveImageSourceAdapter {
    @Override
    public boolean hasNextImageToFetch() {
        return false;
    }

    @Override
    public void startFetching() {
    }

    @Override
    public void stopFetching() {
    }

    @Override
    public ImageData getImage() {
        return null;
    }

    @Override
    protected ImageData fetchImage() {
        return null;
    }
}
