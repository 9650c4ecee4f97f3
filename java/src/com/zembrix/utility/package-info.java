/**
 * Utilities: image sources that fetch files and folders
 * ({@link com.zembrix.utility.FileFetcher}, {@link com.zembrix.utility.DirectoryFetcher}) or
 * whatever a subclass fetches ({@link com.zembrix.utility.ProactiveImageSourceAdapter}), a result
 * filter that cross-checks continuous capturing over frames, and reading, writing
 * ({@link com.zembrix.utility.ImageFileFormat}), drawing on and processing images
 * ({@link com.zembrix.utility.FilterType}).
 */
package com.zembrix.utility;
