package com.zembrix.lifetimes;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A child JVM in which many short-lived threads, in waves of threads alive at once, each capture an
 * image of 1024 by 1024 colour pixels and put its original-image item in place of the first item of a
 * result, reading that item before removing it. The first waves edit a result of their own, closed
 * after them; the others one long-lived result. Prints two lines, after the first waves and at the
 * end: the resident size in kB and the live original-image items.
 */
public final class ShortLivedEditors {
    static final int SIDE = 1024;
    static final int WAVE = 32;
    static final int WARM_WAVES = 4;

    private ShortLivedEditors() {
    }

    public static void main(String[] args) throws Exception {
        int waves = Integer.parseInt(args[0]);
        NativeLibrary.load();
        ImageData page = new ImageData(new byte[SIDE * SIDE * 3], SIDE, SIDE, SIDE * 3, ImagePixelFormat.IPF_RGB_888, 0,
                null);
        try (OrvantaRouter router = new OrvantaRouter()) {
            router.initSettings(Sources.SETTINGS);
            try (CapturedResult warm = router.capture(page, Sources.TEMPLATE)) {
                edit(router, page, warm, WARM_WAVES);
            }
            report();
            try (CapturedResult result = router.capture(page, Sources.TEMPLATE)) {
                edit(router, page, result, waves);
                report();
            }
        }
    }

    static void edit(OrvantaRouter router, ImageData page, CapturedResult result, int waves) throws Exception {
        Object oneAtATime = new Object();
        inWaves(waves, WAVE, number -> {
            try (CapturedResult other = router.capture(page, Sources.TEMPLATE);
                    CapturedResultItem fresh = other.getItem(0)) {
                synchronized (oneAtATime) {
                    result.addItem(fresh);
                    try (CapturedResultItem old = result.getItem(0)) {
                        result.removeItem(old);
                    }
                }
            }
        });
    }

    /** What one short-lived thread does; `number` counts the threads from 0. */
    @FunctionalInterface
    interface Round {
        void run(int number) throws Exception;
    }

    /**
     * Runs `waves` waves of `width` threads, one round each: every thread of a wave lives until the
     * wave's last round is done, so that each has a native thread of its own, and the next wave
     * starts once they have ended. Throws what the first round that failed threw.
     */
    static void inWaves(int waves, int width, Round round) throws Exception {
        AtomicReference<Throwable> failure = new AtomicReference<>();
        for (int wave = 0; wave < waves; wave++) {
            CountDownLatch done = new CountDownLatch(width);
            List<Thread> threads = new ArrayList<>();
            for (int index = 0; index < width; index++) {
                int number = wave * width + index;
                threads.add(new Thread(() -> {
                    try {
                        round.run(number);
                    } catch (Throwable thrown) {
                        failure.compareAndSet(null, thrown);
                    } finally {
                        done.countDown();
                    }
                    try {
                        done.await();
                    } catch (InterruptedException interrupted) {
                        Thread.currentThread().interrupt();
                    }
                }));
            }
            threads.forEach(Thread::start);
            for (Thread thread : threads) {
                thread.join();
            }
        }
        if (failure.get() instanceof Exception exception) {
            throw exception;
        } else if (failure.get() != null) {
            throw new AssertionError(failure.get());
        }
    }

    // A Java thread counts as ended a moment before its native thread is done: the count is read
    // once it has stayed the same for a while.
    static void report() throws Exception {
        long live = RouterControl.liveOriginalImageItems();
        for (long since = System.nanoTime(); System.nanoTime() - since < 200_000_000L;) {
            Thread.sleep(10);
            long next = RouterControl.liveOriginalImageItems();
            if (next != live) {
                since = System.nanoTime();
                live = next;
            }
        }
        System.out.println(residentKb() + " " + live);
    }

    static long residentKb() throws Exception {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IllegalStateException("no VmRSS");
    }
}
