package com.zembrix.lifetimes;

import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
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
}
