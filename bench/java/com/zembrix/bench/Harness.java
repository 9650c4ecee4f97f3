package com.zembrix.bench;

import java.util.Arrays;

/**
 * A small benchmark harness: each side of a comparison runs in batches sized to take about
 * {@code zembrix.bench.batchMillis}, after a warm-up; the two sides' batches alternate, and each
 * figure is the median of its batches. Every batch returns a value that goes into {@link #sink},
 * so the work it measures stays live.
 */
final class Harness {
    /** Runs an operation {@code n} times and returns something computed from every result. */
    @FunctionalInterface
    interface Batch {
        long run(int n) throws Exception;
    }

    static volatile long sink;

    static final int BATCHES = Integer.getInteger("zembrix.bench.batches", 15);
    static final long BATCH_NANOS = Long.getLong("zembrix.bench.batchMillis", 100L) * 1_000_000L;
    static final long WARMUP_NANOS = Long.getLong("zembrix.bench.warmupMillis", 2_000L) * 1_000_000L;

    private Harness() {
    }

    /** Nanoseconds one batch of {@code n} operations took. */
    static long time(Batch batch, int n) throws Exception {
        long start = System.nanoTime();
        long result = batch.run(n);
        long elapsed = System.nanoTime() - start;
        sink += result;
        return elapsed;
    }

    /** How many operations make a batch of about the target time, found while warming up. */
    static int calibrate(Batch batch) throws Exception {
        int n = 1;
        while (true) {
            long elapsed = time(batch, n);
            if (elapsed >= BATCH_NANOS / 4 || n >= (1 << 28)) {
                long scaled = Math.max(1L, n * BATCH_NANOS / Math.max(1L, elapsed));
                return (int) Math.min(scaled, 1L << 28);
            }
            n *= 2;
        }
    }

    /**
     * Medians of nanoseconds per operation for each batch, in the order given; the sides alternate
     * batch by batch, starting with a different side each round.
     */
    static double[] compare(Batch... sides) throws Exception {
        return compare(BATCHES, sides);
    }

    /** As {@link #compare(Batch...)}, in {@code batches} batches a side. */
    static double[] compare(int batches, Batch... sides) throws Exception {
        int[] sizes = new int[sides.length];
        for (int i = 0; i < sides.length; i++) {
            sizes[i] = calibrate(sides[i]);
        }
        long warmEnd = System.nanoTime() + WARMUP_NANOS;
        while (System.nanoTime() < warmEnd) {
            for (int i = 0; i < sides.length; i++) {
                time(sides[i], sizes[i]);
            }
        }
        double[][] perOp = new double[sides.length][batches];
        for (int b = 0; b < batches; b++) {
            for (int k = 0; k < sides.length; k++) {
                int i = (b + k) % sides.length;
                perOp[i][b] = (double) time(sides[i], sizes[i]) / sizes[i];
            }
        }
        double[] medians = new double[sides.length];
        for (int i = 0; i < sides.length; i++) {
            medians[i] = median(perOp[i]);
        }
        return medians;
    }

    static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int middle = sorted.length / 2;
        return sorted.length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    /** Nanoseconds as the unit that suits them. */
    static String duration(double nanos) {
        if (nanos < 1_000) {
            return String.format("%.1f ns", nanos);
        }
        if (nanos < 1_000_000) {
            return String.format("%.1f µs", nanos / 1_000);
        }
        return String.format("%.2f ms", nanos / 1_000_000);
    }

    /** One row of the table that scripts/bench.sh prints. */
    static void row(String measure, String bridge, String floor, double ratio, String goal, boolean met) {
        row(measure, bridge, floor, ratio, goal, met ? "met" : "missed");
    }

    static void row(String measure, String bridge, String floor, double ratio, String goal, String verdict) {
        System.out.printf("| %s | %s | %s | %.2f | %s | %s |%n", measure, bridge, floor, ratio, goal, verdict);
    }
}
