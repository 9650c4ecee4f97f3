package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.utility.FileFetcher;

/** A file fetcher subclass that tests allocate without running its constructor. */
public class PlainFileFetcher extends FileFetcher {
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
}
