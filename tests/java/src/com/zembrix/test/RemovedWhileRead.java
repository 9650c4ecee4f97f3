package com.zembrix.test;

import java.util.concurrent.Callable;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;

/**
 * What reads of the element at an index answer while another thread removes that element and adds
 * it back, again and again: the element, null (removed between the index check and the read), or
 * {@link ArrayIndexOutOfBoundsException} (removed before the check). The reads go on until each
 * answer came at least once, half a minute at the most: the window between the check and the read is
 * narrow. Anything else that a read raises, or that the other thread raises, is raised here.
 */
public final class RemovedWhileRead {
    public int elements;
    public int nulls;
    public int outOfRange;

    private RemovedWhileRead() {
    }

    private static final long LIMIT_NANOS = 30_000_000_000L;

    /**
     * Reads against the removals; each element read is closed.
     *
     * @param read reads the element
     * @param removeAndAddBack removes the element, then adds it back
     */
    public static RemovedWhileRead run(Callable<? extends AutoCloseable> read, Runnable removeAndAddBack)
            throws Exception {
        RemovedWhileRead seen = new RemovedWhileRead();
        AtomicBoolean stop = new AtomicBoolean();
        AtomicReference<Throwable> failed = new AtomicReference<>();
        Thread churn = new Thread(() -> {
            try {
                while (!stop.get()) {
                    removeAndAddBack.run();
                }
            } catch (Throwable e) {
                failed.set(e);
            }
        }, "removing");
        churn.start();
        try {
            for (long until = System.nanoTime() + LIMIT_NANOS; !seen.all() && System.nanoTime() < until
                    && failed.get() == null;) {
                try (AutoCloseable element = read.call()) {
                    if (element == null) {
                        seen.nulls++;
                    } else {
                        seen.elements++;
                    }
                } catch (ArrayIndexOutOfBoundsException removed) {
                    seen.outOfRange++;
                }
            }
        } finally {
            stop.set(true);
            churn.join();
        }
        if (failed.get() != null) {
            throw new AssertionError("the removing thread failed", failed.get());
        }
        return seen;
    }

    /** Whether each answer came. */
    public boolean all() {
        return elements > 0 && nulls > 0 && outOfRange > 0;
    }

    @Override
    public String toString() {
        return elements + " elements, " + nulls + " nulls, " + outOfRange + " out of range";
    }
}
