package com.zembrix.core.basic_structures;

import java.util.concurrent.atomic.AtomicLong;

/**
 * The native bytes that live Java objects keep alive (images above all), which the collector does
 * not see: a forgotten result holding a page's image weighs a few bytes on the Java heap. Past a
 * limit, the object being made waits for a collection and for the cleaner to give back what was
 * forgotten, as direct buffers do.
 */
final class NativeMemory {
    // Native bytes that may be held before a collection is asked for: a quarter of the largest
    // heap, between 64 MiB and 256 MiB.
    static final long LIMIT = Math.max(64L << 20, Math.min(Runtime.getRuntime().maxMemory() / 4, 256L << 20));
    // Sleeps while waiting for the cleaner, doubling from 1 ms: about half a second in all.
    private static final int MAX_SLEEPS = 9;

    private static final AtomicLong HELD = new AtomicLong();
    private static final Object COLLECTING = new Object();
    // What may be held before the next collection: the limit, or twice what was still held after the
    // last one, which was in use, so that an application holding much does not collect at every object.
    private static volatile long threshold = LIMIT;

    private NativeMemory() {
    }

    static void reserve(long bytes) {
        if (HELD.addAndGet(bytes) > threshold) {
            collect();
        }
    }

    static void free(long bytes) {
        if (bytes != 0 && HELD.addAndGet(-bytes) < LIMIT && threshold != LIMIT) {
            threshold = LIMIT;
        }
    }

    static long held() {
        return HELD.get();
    }

    // One thread collects at a time; the others that pass the threshold meanwhile wait for it.
    private static void collect() {
        synchronized (COLLECTING) {
            if (HELD.get() <= threshold) {
                return;
            }
            System.gc();
            long millis = 1;
            long before = HELD.get();
            int still = 0;
            for (int sleeps = 0; sleeps < MAX_SLEEPS && before > LIMIT; sleeps++) {
                try {
                    Thread.sleep(millis);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
                millis *= 2;
                long now = HELD.get();
                // Once the cleaner has had its start, two sleeps without progress: what is left is in use.
                still = now < before ? 0 : still + 1;
                if (sleeps >= 3 && still >= 2) {
                    break;
                }
                before = now;
            }
            threshold = Math.max(LIMIT, 2 * HELD.get());
        }
    }
}
