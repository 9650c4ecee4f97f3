package com.zembrix.core.basic_structures;

import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.locks.LockSupport;

/**
 * The native bytes that live Java objects keep alive (images above all), which the collector does
 * not see: a forgotten result holding a page's image weighs a few bytes on the Java heap. Past a
 * threshold a collection is asked for, so that the cleaner gives back what was forgotten, as direct
 * buffers do.
 *
 * <p>An image is counted once, however many objects show it (a result, its items, the images
 * shared from them): by the address and length of its pixels, from the first object that shows it
 * to the last one closed or cleaned.
 *
 * <p>Collections run on a thread of their own. The thread that passed the threshold waits for that
 * collection, unless it is inside an SDK callback: the SDK's threads never wait for one.
 */
final class NativeMemory {
    // Native bytes that may be held before a collection is asked for: a quarter of the largest
    // heap, between 64 MiB and 256 MiB.
    static final long LIMIT = Math.max(64L << 20, Math.min(Runtime.getRuntime().maxMemory() / 4, 256L << 20));
    // Sleeps while waiting for the cleaner, doubling from 1 ms: about half a second in all.
    private static final int MAX_SLEEPS = 9;
    // How long a thread that passed the threshold waits for the collection at the most.
    private static final long MAX_WAIT_NANOS = TimeUnit.SECONDS.toNanos(1);

    // The pixels of the images that live objects show, with the number of objects that show each.
    private static final ConcurrentHashMap<Pixels, Long> SHOWN = new ConcurrentHashMap<>();
    private static final AtomicLong HELD = new AtomicLong();
    // What was still held after the last collection: in use, so the next collection comes at twice
    // that. Closing lowers it only once half of it has gone, so that a service that keeps results
    // near the limit does not cross it again at every capture.
    private static final AtomicLong KEPT = new AtomicLong();

    // The asks for a collection so far, and how many of them a finished collection answered: a thread
    // that waits, waits for its own ask.
    private static final AtomicLong ASKED = new AtomicLong();
    private static volatile long done;
    // Held only to wait for and announce the end of a collection, never while one runs.
    private static final Object ROUND = new Object();
    private static final Thread COLLECTOR = Collector.start();

    private NativeMemory() {
    }

    /** The address and length of an image's pixels. */
    private record Pixels(long address, long length) {
    }

    /**
     * Counts the images of a new object, each pair of {@code images} an image's pixel address and
     * length; those that another live object shows already are not counted again. All or nothing:
     * when it throws, nothing stays counted.
     */
    static void show(long[] images) {
        Tally tally = new Tally();
        try {
            for (int index = 0; index + 1 < images.length; index += 2) {
                SHOWN.compute(new Pixels(images[index], images[index + 1]), tally::count);
            }
        } finally {
            HELD.addAndGet(tally.added);
            if (2 * tally.counted < images.length - 1) {
                hide(images, 2 * tally.counted);
            }
        }
    }

    // What one show() counted so far: the images, and the bytes of those shown first.
    private static final class Tally {
        int counted;
        long added;

        Long count(Pixels pixels, Long objects) {
            Long now = objects == null ? 1L : objects + 1L;
            if (objects == null) {
                added += pixels.length();
            }
            counted++;
            return now;
        }
    }

    /** After {@link #show}: asks for a collection when the held bytes passed the threshold. */
    static void collectIfPassed() {
        if (HELD.get() <= threshold()) {
            return;
        }
        long ticket = ASKED.incrementAndGet();
        LockSupport.unpark(COLLECTOR);
        if (!Registrar.nativeInsideCallback()) {
            awaitCollection(ticket);
        }
    }

    /** Takes back what {@link #show} counted of the same images, once their last object goes. */
    static void hide(long[] images) {
        hide(images, images.length);
    }

    // The first `count` entries of `images`, pairs of pixel address and length.
    private static void hide(long[] images, int count) {
        long freed = 0;
        for (int index = 0; index + 1 < count; index += 2) {
            Pixels pixels = new Pixels(images[index], images[index + 1]);
            if (SHOWN.computeIfPresent(pixels, (key, objects) -> objects == 1L ? null : objects - 1L) == null) {
                freed += pixels.length();
            }
        }
        if (freed == 0) {
            return;
        }
        long held = HELD.addAndGet(-freed);
        // Half of what was in use at the last collection has gone: the threshold follows it down.
        for (long kept = KEPT.get(); held < kept / 2 && !KEPT.compareAndSet(kept, held); kept = KEPT.get()) {
            // Another thread changed it meanwhile: look again.
        }
    }

    private static long threshold() {
        return Math.max(LIMIT, 2 * KEPT.get());
    }

    private static void awaitCollection(long ticket) {
        long deadline = System.nanoTime() + MAX_WAIT_NANOS;
        boolean interrupted = false;
        synchronized (ROUND) {
            for (long left = MAX_WAIT_NANOS; done < ticket && left > 0; left = deadline - System.nanoTime()) {
                try {
                    TimeUnit.NANOSECONDS.timedWait(ROUND, left);
                } catch (InterruptedException e) {
                    interrupted = true;
                    break;
                }
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    // The thread that collects, started with the first object counted.
    private static final class Collector {
        static Thread start() {
            Thread thread = new Thread(Collector::run, "zembrix-native-memory");
            thread.setDaemon(true);
            thread.start();
            return thread;
        }

        private static void run() {
            for (;;) {
                long asked = ASKED.get();
                if (done >= asked) {
                    LockSupport.park();
                    continue;
                }
                try {
                    if (HELD.get() > threshold()) {
                        collect();
                    }
                } catch (Throwable e) {
                    // Out of memory here too: the next one asked for tries again.
                } finally {
                    done = asked;
                    synchronized (ROUND) {
                        ROUND.notifyAll();
                    }
                }
            }
        }

        private static void collect() throws InterruptedException {
            System.gc();
            long millis = 1;
            long before = HELD.get();
            int still = 0;
            for (int sleeps = 0; sleeps < MAX_SLEEPS && before > LIMIT; sleeps++) {
                Thread.sleep(millis);
                millis *= 2;
                long now = HELD.get();
                // Once the cleaner has had its start, two sleeps without progress: what is left is in use.
                still = now < before ? 0 : still + 1;
                if (sleeps >= 3 && still >= 2) {
                    break;
                }
                before = now;
            }
            KEPT.set(HELD.get());
        }
    }
}
