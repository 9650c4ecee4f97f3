package com.zembrix.utility;

import com.zembrix.pul.CapturedResultFilter;

/** A result filter that cross-checks and deduplicates results over several frames. */
public class MultiFrameResultCrossFilter extends CapturedResultFilter {
}
