package com.zembrix.utility;

import com.zembrix.core.basic_structures.ImageSourceAdapter;

/** An image source that feeds one file, buffer or image. */
public abstract class FileFetcher extends ImageSourceAdapter {
}
