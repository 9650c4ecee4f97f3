package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.utility.ProactiveImageSourceAdapter;

/** A proactive adapter subclass that tests allocate without running its constructor. */
public class PlainProactiveAdapter extends ProactiveImageSourceAdapter {
    @Override
    protected ImageData fetchImage() {
        return null;
    }
}
