package com.zembrix.memory;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.CountedImages;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;

/**
 * A child JVM, run with the serial collector and a limit of 64 MiB, whose receiver keeps the
 * results of continuous capturing, each holding an image of 1 MiB: the results made on the
 * router's threads pass the limit, then twice that. A thread is attached to the JVM for each
 * callback, so what it waited for (sleeps, waits and parks) until its callback ends is what making
 * the result cost it. It prints the most any callback's thread waited, and the full collections.
 */
public final class CallbackWaits {
    static final int IMAGES = 200;

    private CallbackWaits() {
    }

    public static void main(String[] args) throws Exception {
        ThreadMXBean threads = ManagementFactory.getThreadMXBean();
        AtomicLong mostWaits = new AtomicLong();
        List<CapturedResult> kept = Collections.synchronizedList(new ArrayList<>());
        ImageData image = new ImageData(new byte[1 << 20], 1024, 1024, 1024, ImagePixelFormat.IPF_GRAYSCALED, 0,
                null);
        try (OrvantaRouter router = new OrvantaRouter()) {
            router.initSettings("{\"Templates\": [{\"Name\": \"Keep\", \"OutputOriginalImage\": 1, "
                    + "\"MaxParallelTasks\": 4}]}");
            // Made once here first, so that no callback waits for a class to be loaded.
            router.capture(image, "Keep").close();
            router.addResultReceiver(new CapturedResultReceiver() {
                @Override
                public void onCapturedResultReceived(CapturedResult result) {
                    long waits = threads.getThreadInfo(Thread.currentThread().getId()).getWaitedCount();
                    mostWaits.accumulateAndGet(waits, Math::max);
                    kept.add(result);
                }
            });
            long before = HeldResults.fullCollections();
            try (CountedImages pages = new CountedImages(() -> image, IMAGES)) {
                router.setInput(pages);
                router.startCapturing("Keep", true);
                router.setInput(null);
            }
            System.out.println("waits " + mostWaits.get() + " collections " + (HeldResults.fullCollections() - before));
            kept.forEach(CapturedResult::close);
        }
    }
}
