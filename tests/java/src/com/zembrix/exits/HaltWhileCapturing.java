package com.zembrix.exits;

import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.utility.DirectoryFetcher;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * A program that halts the JVM while its router's sixteen workers capture the images of a folder
 * (argument 1): from the main thread, or from a receiver (argument 0, "main" or "callback"). Run as
 * a child JVM; it prints "exiting" right before it calls {@code Runtime.halt}.
 */
public final class HaltWhileCapturing {
    // Results before the halt: the workers are busy by then.
    static final int CAPTURED = 24;

    private HaltWhileCapturing() {
    }

    public static void main(String[] args) throws InterruptedException {
        boolean fromCallback = args[0].equals("callback");
        DirectoryFetcher folder = new DirectoryFetcher();
        folder.setDirectory(args[1]);
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings("{\"Templates\":[{\"Name\":\"Halt\",\"MaxParallelTasks\":16}]}");
        router.setInput(folder);
        CountDownLatch capturing = new CountDownLatch(CAPTURED);
        AtomicInteger results = new AtomicInteger();
        router.addResultReceiver(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                capturing.countDown();
                if (fromCallback && results.incrementAndGet() == CAPTURED) {
                    halt();
                }
            }
        });
        router.startCapturing("Halt");
        capturing.await();
        if (!fromCallback) {
            halt();
        }
        Thread.sleep(60_000);
    }

    static void halt() {
        System.out.println("exiting");
        System.out.flush();
        Runtime.getRuntime().halt(0);
    }
}
