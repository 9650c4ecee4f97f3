package com.zembrix.exithooks;

import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

/**
 * A program whose router's run stops while the Java heap is exhausted, so that the run's last
 * thread cannot be attached to the JVM to tell it; the heap is then given back, everything closed,
 * and the program exits with 0 once nothing of it is left alive (3 otherwise). Run as a child JVM
 * with a small heap; it prints "exiting" right before it calls {@code System.exit}.
 */
public final class ExitWithFullHeap {
    private static final List<Object> HOG = new ArrayList<>();

    private ExitWithFullHeap() {
    }

    public static void main(String[] args) throws Exception {
        long routers = RouterControl.liveRouters();
        long callbacks = RouterControl.liveRouterCallbacks();
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings(Blank.SETTINGS);
        Blank.Fetching adapter = new Blank.Fetching();
        router.setInput(adapter);
        CountDownLatch capturing = new CountDownLatch(8);
        router.addResultReceiver(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                capturing.countDown();
            }
        });
        // The natives the stop reaches are linked while there is room for it.
        try (OrvantaRouter idle = new OrvantaRouter()) {
            idle.stopCapturing(false, false);
        }
        router.startCapturing(Blank.TEMPLATE);
        capturing.await();
        // The run stops while the heap is full: its threads find no room to be attached.
        fill();
        router.stopCapturing(false, false);
        Thread.sleep(500);
        HOG.clear();
        router.close();
        adapter.close();
        boolean left = true;
        for (int round = 0; round < 500 && left; round++) {
            System.gc();
            Thread.sleep(10);
            left = RouterControl.liveRouters() != routers || RouterControl.liveRouterCallbacks() != callbacks;
        }
        System.out.println("exiting");
        System.out.flush();
        System.exit(left ? 3 : 0);
    }

    // Takes all of the heap, in ever smaller pieces.
    static void fill() {
        for (int size = 1 << 20; size > 0; size /= 4) {
            try {
                for (;;) {
                    HOG.add(new byte[size]);
                }
            } catch (OutOfMemoryError full) {
                // On with smaller pieces.
            }
        }
    }
}
