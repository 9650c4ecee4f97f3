package com.zembrix.test;

import java.util.Objects;
import java.util.function.BooleanSupplier;
import java.util.function.Supplier;

/** Waiting in tests for what other threads and the garbage collector do, thirty seconds at the most. */
public final class Waits {
    private static final long LIMIT_NANOS = 30_000_000_000L;

    private Waits() {
    }

    /** Returns once {@code done} holds; fails when it still does not after the limit. */
    public static void eventually(BooleanSupplier done) throws InterruptedException {
        long until = System.nanoTime() + LIMIT_NANOS;
        while (!done.getAsBoolean()) {
            if (System.nanoTime() > until) {
                throw new AssertionError("timed out");
            }
            Thread.sleep(2);
        }
    }

    /**
     * Collects garbage until {@code done} holds or the limit has passed, so that cleaners run; the
     * caller then asserts what it expects.
     */
    public static void collectUntil(BooleanSupplier done) throws InterruptedException {
        long until = System.nanoTime() + LIMIT_NANOS;
        while (!done.getAsBoolean() && System.nanoTime() < until) {
            System.gc();
            Thread.sleep(10);
        }
    }

    /**
     * Collects garbage until what {@code counts} reads stays the same over three collections, and
     * answers it: a baseline that the objects earlier tests forgot no longer change.
     */
    public static <T> T quiet(Supplier<T> counts) throws InterruptedException {
        T seen = counts.get();
        for (int quiet = 0, tries = 0; quiet < 3 && tries < 100; tries++) {
            System.gc();
            Thread.sleep(10);
            T next = counts.get();
            quiet = Objects.deepEquals(next, seen) ? quiet + 1 : 0;
            seen = next;
        }
        return seen;
    }
}
