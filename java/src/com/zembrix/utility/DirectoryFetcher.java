package com.zembrix.utility;

/** An image source that feeds the image files of a directory. */
public abstract class DirectoryFetcher extends ProactiveImageSourceAdapter {
}
