package com.zembrix.test;

import com.zembrix.utility.DirectoryFetcher;

/** A directory fetcher subclass that tests allocate without running its constructor. */
public class PlainDirectoryFetcher extends DirectoryFetcher {
}
