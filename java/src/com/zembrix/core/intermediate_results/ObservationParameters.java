package com.zembrix.core.intermediate_results;

/**
 * Which units and tasks an intermediate-result receiver observes. It borrows the native
 * parameters of its receiver, which must outlive it.
 */
public final class ObservationParameters {
    /** Address of the borrowed native parameters. */
    private final long instance;

    ObservationParameters(long instance) {
        this.instance = instance;
    }
}
