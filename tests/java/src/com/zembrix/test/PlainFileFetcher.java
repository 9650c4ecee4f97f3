package com.zembrix.test;

import com.zembrix.utility.FileFetcher;

/** A file fetcher subclass that tests allocate without running its constructor. */
public class PlainFileFetcher extends FileFetcher {
}
