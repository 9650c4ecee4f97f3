package com.zembrix.test;

/** A class whose initialisation comes back into the bridge while the bridge looks the class up. */
public final class ReentrantClassInit {
    public static int value = Reentry.reenterOnce("class table");

    private ReentrantClassInit() {
    }
}
