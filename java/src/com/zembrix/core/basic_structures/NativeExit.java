package com.zembrix.core.basic_structures;

import java.util.concurrent.TimeUnit;

/**
 * The JVM's exit as the bridge meets it: a shutdown hook, installed when the bridge loads, that
 * stops what captures and lets the SDK's threads wind down before the process ends. For the SDK's
 * own Java classes; applications do not use it.
 *
 * <p>The hook notes, as the JVM starts the hooks, whether the exit came from inside a callback: that
 * callback never returns, so from then on no stop or close waits for the threads of an SDK object
 * that may be running it. The application's own hooks may start before the bridge's; what would
 * wait for the SDK's threads first calls {@link #awaitBeginning()}.
 */
public final class NativeExit {
    private static final Object LOCK = new Object();
    // Set, under LOCK, once the bridge has noted how the exit began.
    private static volatile boolean begun;
    // Never registered: removing it tells whether the JVM's hooks have started.
    private static final Thread PROBE = new Thread(() -> { }, "zembrix-exit-probe");
    // How long a thread of another hook waits for the bridge's hook to start, at the most.
    private static final long BEGINNING_WAIT_NANOS = TimeUnit.SECONDS.toNanos(1);

    private NativeExit() {
    }

    static void install() {
        try {
            Runtime.getRuntime().addShutdownHook(new Hook());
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
        if (begun || !shuttingDown()) {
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
            super.start();
        }

        @Override
        public void run() {
            nativeSettle();
        }
    }

    // Notes the exiting thread's callbacks, if any; on that thread.
    private static native void nativeBegins();

    // Stops what runs and waits for it within the exit's bound; then the SDK's threads no longer
    // reach Java.
    private static native void nativeSettle();
}
