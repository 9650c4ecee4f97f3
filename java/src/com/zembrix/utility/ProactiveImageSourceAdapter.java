package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;

/** An image source adapter that fetches its images itself, through {@link #fetchImage()}. */
public abstract class ProactiveImageSourceAdapter extends ImageSourceAdapter {
    /** The next image, or null when there is none. */
    protected abstract ImageData fetchImage();
}
