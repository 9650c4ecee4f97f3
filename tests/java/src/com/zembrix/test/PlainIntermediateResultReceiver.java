package com.zembrix.test;

import com.zembrix.pul.IntermediateResultReceiver;

/** A receiver subclass that tests allocate without running its constructor. */
public class PlainIntermediateResultReceiver extends IntermediateResultReceiver {
}
