package com.zembrix.test;

import com.zembrix.pul.CapturedResultFilter;

/** A result filter of no module but the router's, which tests allocate without running its constructor. */
public class PlainResultFilter extends CapturedResultFilter {
}
