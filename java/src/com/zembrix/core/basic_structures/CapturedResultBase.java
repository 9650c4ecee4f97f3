package com.zembrix.core.basic_structures;

/**
 * Base of the results of a capture. The native result at {@code nativeResult} is owned by the
 * SDK; whether a subclass holds a counted reference to it is up to the subclass.
 */
public abstract class CapturedResultBase {
    /** Address of the native result; 0 once the object no longer refers to one. */
    protected long nativeResult;

    protected CapturedResultBase(long nativeResult) {
        this.nativeResult = nativeResult;
    }
}
