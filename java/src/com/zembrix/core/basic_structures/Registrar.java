package com.zembrix.core.basic_structures;

import java.util.ArrayDeque;

/**
 * Runs the registrations of one SDK object (a router's input, receivers, filters and listeners, an
 * adapter's error listener) one at a time, in the order they were asked for, so that what the Java
 * side keeps and what the SDK holds stay the same whichever threads ask. For the SDK's own Java
 * classes; applications do not use it.
 *
 * <p>Whoever finds no operation running runs the queue. The others wait for their own operation,
 * except a thread inside an SDK callback while the running one is inside an SDK call that waits
 * for the callbacks in flight (a removal, a replacement): that thread may be one of those
 * callbacks, so its operation stays queued, runs after, and the thread goes on. An operation that
 * fails throws in the thread that waited for it, and is dropped when nobody did. Safe to share
 * between threads.
 */
public final class Registrar {
    private static final class Queued {
        final Runnable operation;
        boolean done;
        RuntimeException failure;
        Error error;

        Queued(Runnable operation) {
            this.operation = operation;
        }

        void rethrow() {
            if (error != null) {
                throw error;
            }
            if (failure != null) {
                throw failure;
            }
        }
    }

    private final ArrayDeque<Queued> queue = new ArrayDeque<>();
    private Thread runner;
    // The running operation is inside an SDK call that waits for callbacks in flight.
    private boolean runnerWaits;

    /**
     * Runs {@code operation} after those asked for before it; see the class comment for waiting.
     *
     * @param operation the operation
     */
    public void run(Runnable operation) {
        Queued mine = new Queued(operation);
        Thread self = Thread.currentThread();
        synchronized (this) {
            queue.add(mine);
            if (runner != null) {
                boolean interrupted = false;
                // A callback of the running operation's own thread queues and goes on as well.
                // Only a callback can be one that the running operation's SDK call waits for.
                boolean callback = runner != self && nativeInsideCallback();
                while (!mine.done && runner != null && runner != self && !(callback && runnerWaits)) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        interrupted = true;
                    }
                }
                if (interrupted) {
                    self.interrupt();
                }
                if (!mine.done) {
                    return;
                }
                mine.rethrow();
                return;
            }
            runner = self;
        }
        drain();
        mine.rethrow();
    }

    /**
     * Runs an SDK call of the running operation that waits for the callbacks in flight; callers of
     * {@link #run} inside callbacks stop waiting meanwhile.
     *
     * @param call the SDK call
     */
    public void waiting(Runnable call) {
        NativeExit.awaitBeginning();
        synchronized (this) {
            runnerWaits = true;
            notifyAll();
        }
        try {
            call.run();
        } finally {
            synchronized (this) {
                runnerWaits = false;
            }
        }
    }

    // Whether the calling thread is inside an SDK callback.
    static native boolean nativeInsideCallback();

    private void drain() {
        for (;;) {
            Queued next;
            synchronized (this) {
                next = queue.poll();
                if (next == null) {
                    runner = null;
                    notifyAll();
                    return;
                }
            }
            try {
                next.operation.run();
            } catch (RuntimeException e) {
                next.failure = e;
            } catch (Error e) {
                next.error = e;
            }
            synchronized (this) {
                next.done = true;
                notifyAll();
            }
        }
    }
}
