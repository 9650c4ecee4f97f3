package com.zembrix.lifetimes;

import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaException;
import com.zembrix.pul.OrvantaRouter;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * A program that exits while callbacks run, in the way its argument names ({@link ExitTimingTest.Exit});
 * run as a child JVM. It prints "exiting" right before it calls {@code System.exit}.
 */
public final class ExitFromCallback {
    private ExitFromCallback() {
    }

    static void exit() {
        System.out.println("exiting");
        System.out.flush();
        System.exit(0);
    }

    public static void main(String[] args) throws InterruptedException {
        ExitTimingTest.Exit how = ExitTimingTest.Exit.valueOf(args[0]);
        if (how.restarting) {
            restarting(how);
            return;
        }
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings(Sources.SETTINGS);
        router.setInput(new Sources.Fetching());
        CountDownLatch closed = new CountDownLatch(1);
        AtomicBoolean first = new AtomicBoolean();
        AtomicBoolean stuck = new AtomicBoolean();
        router.addResultReceiver(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                if (how.stuck && stuck.compareAndSet(false, true)) {
                    // Never returns: the exit has to go on without this callback.
                    for (;;) {
                        try {
                            Thread.sleep(60_000);
                        } catch (InterruptedException e) {
                            Thread.currentThread().interrupt();
                        }
                    }
                }
                if (!first.compareAndSet(false, true)) {
                    return;
                }
                if (how.fromCallback) {
                    exit();
                }
                router.close();
                closed.countDown();
            }
        });
        router.startCapturing(Sources.TEMPLATE);
        closed.await();
        exit();
    }

    // Two routers whose receivers stop and start again their own router and the other one on every
    // result, so that runs keep starting from callbacks while the JVM exits: each start is carried
    // out by the run it follows once that run stopped.
    private static void restarting(ExitTimingTest.Exit how) throws InterruptedException {
        OrvantaRouter[] routers = {new OrvantaRouter(), new OrvantaRouter()};
        CountDownLatch restarted = new CountDownLatch(RESTARTS);
        AtomicBoolean exited = new AtomicBoolean();
        for (int index = 0; index < routers.length; index++) {
            OrvantaRouter own = routers[index];
            OrvantaRouter other = routers[1 - index];
            own.initSettings(Sources.SETTINGS);
            own.setInput(new Sources.Fetching());
            own.addResultReceiver(new CapturedResultReceiver() {
                @Override
                public void onCapturedResultReceived(CapturedResult result) {
                    result.close();
                    OrvantaRouter[] both = {own, other};
                    for (OrvantaRouter router : both) {
                        router.stopCapturing(false, false);
                    }
                    // The exit comes most often while a callback is here, between a stop and a start.
                    sleep(2);
                    if (how.fromCallback && restarted.getCount() == 0 && exited.compareAndSet(false, true)) {
                        exit();
                    }
                    for (OrvantaRouter router : both) {
                        try {
                            router.startCapturing(Sources.TEMPLATE);
                        } catch (OrvantaException running) {
                            // Started again by another callback already.
                        }
                    }
                    restarted.countDown();
                }
            });
        }
        for (OrvantaRouter router : routers) {
            try {
                router.startCapturing(Sources.TEMPLATE);
            } catch (OrvantaException running) {
                // The first router's callbacks started this one already.
            }
        }
        restarted.await();
        if (!how.fromCallback) {
            exit();
        }
        Thread.sleep(60_000);
    }

    private static final int RESTARTS = 50;

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
