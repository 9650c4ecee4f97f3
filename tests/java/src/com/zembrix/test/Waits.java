package com.zembrix.test;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.utility.DirectoryFetcher;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import java.util.function.BooleanSupplier;
import java.util.function.Supplier;

/** Waiting in tests for what other threads and the garbage collector do, thirty seconds at the most. */
public final class Waits {
    private static final long LIMIT_NANOS = 30_000_000_000L;

    private Waits() {
    }

    /** Every image a directory fetcher puts into its buffer, in order, until it has no more. */
    public static List<ImageData> fetchAll(DirectoryFetcher fetcher) throws InterruptedException {
        List<ImageData> images = new ArrayList<>();
        fetcher.startFetching();
        try {
            eventually(() -> {
                ImageData image = fetcher.getImage();
                if (image != null) {
                    images.add(image);
                    return false;
                }
                return !fetcher.hasNextImageToFetch() && fetcher.isBufferEmpty();
            });
        } finally {
            fetcher.stopFetching();
        }
        return images;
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
     * Collects garbage until what {@code counts} reads has stayed the same for 200 ms of collections,
     * and answers it: a baseline that the objects earlier tests forgot no longer change. A few
     * collections in quick succession were not enough on a loaded machine, where the cleaners'
     * thread may wait longer than that for its turn.
     */
    public static <T> T quiet(Supplier<T> counts) throws InterruptedException {
        final long quietNanos = 200_000_000L;
        long until = System.nanoTime() + LIMIT_NANOS;
        T seen = counts.get();
        for (long since = System.nanoTime(); System.nanoTime() - since < quietNanos && System.nanoTime() < until;) {
            System.gc();
            Thread.sleep(10);
            T next = counts.get();
            if (!Objects.deepEquals(next, seen)) {
                since = System.nanoTime();
            }
            seen = next;
        }
        return seen;
    }
}
