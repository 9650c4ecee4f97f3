package com.zembrix.pul;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.TimeUnit;

/**
 * The routers whose capturing threads run, kept reachable from the start the SDK reports until the
 * last of their threads reports the capture stopped, and what the JVM's exit does with them.
 */
final class CapturingRouters {
    // Guarded by itself.
    private static final Set<OrvantaRouter> CAPTURING = new HashSet<>();
    // How long the exit waits, at the most, for what runs to stop.
    private static final long EXIT_WAIT_NANOS = TimeUnit.SECONDS.toNanos(5);
    // Set by the exit's hook; guarded by CAPTURING.
    private static boolean exiting;
    private static boolean startedWhileExiting;

    static {
        // Capture threads still running native code during exit-time destruction would crash it.
        try {
            Runtime.getRuntime().addShutdownHook(new ExitHook());
        } catch (IllegalStateException exiting) {
            // First used while the VM exits: nothing of it captures yet.
        }
    }

    private CapturingRouters() {
    }

    /** Tells a router's run state to the set; registered with the router for its whole life. */
    static CaptureStateListener watch(OrvantaRouter router) {
        return state -> {
            boolean stop = false;
            synchronized (CAPTURING) {
                if (state == CaptureState.CSS_STARTED) {
                    CAPTURING.add(router);
                    stop = exiting;
                    startedWhileExiting |= exiting;
                } else if (state == CaptureState.CSS_STOPPED) {
                    CAPTURING.remove(router);
                    CAPTURING.notifyAll();
                    // A router closed while capturing gives this listener up once it stopped.
                    if (router.isClosed()) {
                        router.runs.close();
                    }
                }
            }
            // A run started once the exit's hook asked the others to stop stops as well.
            if (stop) {
                router.stopAtExit();
            }
        };
    }

    /**
     * Whether the exit's hook asked the runs to stop: a start made since (a callback's, which the
     * stopping run carries out after the exit no longer calls Java) is to be stopped by its caller.
     */
    static boolean exiting() {
        synchronized (CAPTURING) {
            return exiting;
        }
    }

    /** The router is closed: its listener goes now, unless a run still has to report its stop. */
    static void closed(OrvantaRouter router) {
        synchronized (CAPTURING) {
            if (!CAPTURING.contains(router)) {
                router.runs.close();
            }
        }
    }

    /**
     * The JDK starts the hooks on the thread that exits; a callback that calls {@code System.exit}
     * never returns, and its run never reports its stop.
     */
    private static final class ExitHook extends Thread {
        private volatile boolean fromCallback;

        ExitHook() {
            super("zembrix-router-exit");
        }

        @Override
        public synchronized void start() {
            try {
                fromCallback = nativeInsideCallback();
            } catch (Throwable noBridge) {
                // Without the bridge nothing calls back.
            }
            super.start();
        }

        @Override
        public void run() {
            stopAllAtExit(fromCallback);
        }
    }

    // Stops every router without waiting (and, from then on, every run that starts), waits for the runs
    // to report their stop (unless the exit comes from a callback, whose run cannot), then lets the
    // bridge settle what is left: the reaper's work, and the SDK's threads outside callbacks. All of
    // it within one bound.
    private static void stopAllAtExit(boolean fromCallback) {
        long deadline = System.nanoTime() + EXIT_WAIT_NANOS;
        List<OrvantaRouter> running;
        synchronized (CAPTURING) {
            exiting = true;
            running = new ArrayList<>(CAPTURING);
        }
        for (OrvantaRouter router : running) {
            // A router closed meanwhile stops by itself.
            router.stopAtExit();
        }
        boolean captured = fromCallback || !running.isEmpty();
        synchronized (CAPTURING) {
            for (long left = deadline - System.nanoTime(); !fromCallback && left > 0 && !CAPTURING.isEmpty();
                    left = deadline - System.nanoTime()) {
                try {
                    TimeUnit.NANOSECONDS.timedWait(CAPTURING, left);
                } catch (InterruptedException e) {
                    return;
                }
            }
            captured |= startedWhileExiting;
        }
        nativeSettleForExit(Math.max(0, TimeUnit.NANOSECONDS.toMillis(deadline - System.nanoTime())), captured);
    }

    // Whether the calling thread is inside a callback of the SDK.
    private static native boolean nativeInsideCallback();

    // SettleForExit of the bridge, within the milliseconds given; the SDK's threads are waited for
    // only when something captured.
    private static native void nativeSettleForExit(long millis, boolean waitForSdkThreads);
}
