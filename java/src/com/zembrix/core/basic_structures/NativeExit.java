package com.zembrix.core.basic_structures;

import java.util.Arrays;
import java.util.HashSet;
import java.util.Set;
import java.util.concurrent.TimeUnit;

/**
 * The JVM's exit as the bridge meets it: a shutdown hook, installed when the bridge loads, that
 * stops what captures and lets the SDK's threads wind down before the process ends. For the SDK's
 * own Java classes; applications do not use it.
 *
 * <p>The hook notes, as the JVM starts the hooks, whether the exit came from inside a callback: that
 * callback never returns, so from then on no stop or close waits for the threads of an SDK object
 * that may be running it. Neither does a callback that calls {@code System.exit} while the JVM
 * exits already, which the JVM blocks for good: a watch looks for such threads from then on and
 * tells the bridge. The application's own hooks may start before the bridge's; what would wait for
 * the SDK's threads first calls {@link #awaitBeginning()}.
 */
public final class NativeExit {
    private static final Object LOCK = new Object();
    // Set, under LOCK, once the bridge has noted how the exit began.
    private static volatile boolean begun;
    // The hook is installed: without it, nothing notes the exit's beginning.
    private static volatile boolean installed;
    // Never registered: removing it tells whether the JVM's hooks have started.
    private static final Thread PROBE = new Thread(() -> { }, "zembrix-exit-probe");
    // How long a thread of another hook waits for the bridge's hook to start, at the most.
    private static final long BEGINNING_WAIT_NANOS = TimeUnit.SECONDS.toNanos(1);
    // How often the watch looks for threads blocked in a later exit.
    private static final long WATCH_MILLIS = 10;

    private NativeExit() {
    }

    static void install() {
        try {
            Runtime.getRuntime().addShutdownHook(new Hook());
            installed = true;
        } catch (IllegalStateException exiting) {
            // Loaded while the JVM exits: nothing of it runs yet.
        }
    }

    /**
     * When the JVM's shutdown hooks have started, waits until the bridge has noted how the exit
     * began (a second at the most), so that what waits for the SDK's threads next knows whether one
     * of them is the thread that exits.
     */
    public static void awaitBeginning() {
        if (begun || !installed || !shuttingDown()) {
            return;
        }
        synchronized (LOCK) {
            boolean interrupted = false;
            long until = System.nanoTime() + BEGINNING_WAIT_NANOS;
            for (long left = BEGINNING_WAIT_NANOS; !begun && left > 0; left = until - System.nanoTime()) {
                try {
                    TimeUnit.NANOSECONDS.timedWait(LOCK, left);
                } catch (InterruptedException e) {
                    interrupted = true;
                }
            }
            if (interrupted) {
                Thread.currentThread().interrupt();
            }
        }
    }

    private static boolean shuttingDown() {
        try {
            Runtime.getRuntime().removeShutdownHook(PROBE);
            return false;
        } catch (IllegalStateException exiting) {
            return true;
        } catch (SecurityException notAllowed) {
            return false;
        }
    }

    /** The JDK starts the hooks on the thread that exits, which {@link #start()} runs on. */
    private static final class Hook extends Thread {
        Hook() {
            super("zembrix-exit");
        }

        @Override
        public synchronized void start() {
            try {
                nativeBegins();
            } catch (Throwable noBridge) {
                // Without the bridge nothing calls back.
            }
            synchronized (LOCK) {
                begun = true;
                LOCK.notifyAll();
            }
            try {
                new Watch().start();
            } catch (Throwable noThread) {
                // Then what such threads serve is waited for within the exit's bound.
            }
            super.start();
        }

        @Override
        public void run() {
            nativeSettle();
        }
    }

    /**
     * Tells the bridge of each thread that the JVM blocks in {@code System.exit} behind the exit
     * under way, until the process ends.
     */
    private static final class Watch extends Thread {
        private final Set<Long> told = new HashSet<>();

        Watch() {
            super("zembrix-exit-watch");
            setDaemon(true);
        }

        @Override
        public void run() {
            try {
                for (;;) {
                    long[] found = blockedInExit();
                    if (found.length > 0) {
                        nativeExitsBlocked(found);
                    }
                    Thread.sleep(WATCH_MILLIS);
                }
            } catch (Throwable ended) {
                // Interrupted, or no memory left: the bridge's waits still end with the exit's bound.
            }
        }

        // The ids of the threads, not told yet, waiting to enter Shutdown.exit or inside it waiting
        // for the lock of the exit under way: such a thread never returns from it.
        private long[] blockedInExit() {
            ThreadGroup root = Thread.currentThread().getThreadGroup();
            while (root.getParent() != null) {
                root = root.getParent();
            }
            Thread[] threads = new Thread[root.activeCount() + 16];
            int count = root.enumerate(threads, true);
            long[] found = new long[count];
            int blocked = 0;
            for (int index = 0; index < count; index++) {
                Thread thread = threads[index];
                if (thread.getState() != State.BLOCKED || told.contains(thread.getId())) {
                    continue;
                }
                StackTraceElement[] frames = thread.getStackTrace();
                if (frames.length > 0 && frames[0].getClassName().equals("java.lang.Shutdown")
                        && frames[0].getMethodName().equals("exit")) {
                    told.add(thread.getId());
                    found[blocked++] = thread.getId();
                }
            }
            return Arrays.copyOf(found, blocked);
        }
    }

    // Notes the exiting thread's callbacks, if any; on that thread.
    private static native void nativeBegins();

    // Stops what runs and waits for it within the exit's bound; then the SDK's threads no longer
    // reach Java.
    private static native void nativeSettle();

    // Threads, by id, that the JVM blocks for good in System.exit: from inside a callback, they
    // exit from there.
    private static native void nativeExitsBlocked(long[] threadIds);
}
