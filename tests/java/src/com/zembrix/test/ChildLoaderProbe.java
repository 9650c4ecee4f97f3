package com.zembrix.test;

/**
 * Declares a native that a scenario binds to the bridge's start, so that the start runs inside a
 * native of a class that a child class loader loaded, as it does when that loader loads the bridge.
 */
public final class ChildLoaderProbe {
    private ChildLoaderProbe() {
    }

    public static native void start();
}
