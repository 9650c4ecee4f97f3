package com.zembrix.stress;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.CountedImages;
import com.zembrix.test.JniReferences;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import java.util.Arrays;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.LongSupplier;
import org.junit.jupiter.api.Test;

/**
 * Ten thousand results delivered to a Java receiver from eight worker threads, after which no
 * thread is left attached, no JNI global reference and no stand-in object is alive.
 */
class CallbackStressTest {
    static final String SETTINGS = "{\"Templates\":[{\"Name\":\"Stress\",\"MaxParallelTasks\":8}]}";

    /** A blank white image from Java. */
    static ImageData white() {
        byte[] pixels = new byte[16 * 16];
        Arrays.fill(pixels, (byte) 0xFF);
        return new ImageData(pixels, 16, 16, 16, 2, 0, null);
    }

    static final class CountingReceiver extends CapturedResultReceiver {
        final AtomicInteger received = new AtomicInteger();
        final AtomicInteger inside = new AtomicInteger();
        final AtomicInteger mostInside = new AtomicInteger();

        @Override
        public void onCapturedResultReceived(CapturedResult result) {
            int now = inside.incrementAndGet();
            mostInside.accumulateAndGet(now, Math::max);
            try (result) {
                received.incrementAndGet();
            } finally {
                inside.decrementAndGet();
            }
        }
    }

    static int run(int count) {
        try (OrvantaRouter router = new OrvantaRouter();
                CountedImages adapter = new CountedImages(CallbackStressTest::white, count);
                CountingReceiver receiver = new CountingReceiver()) {
            router.initSettings(SETTINGS);
            router.setInput(adapter);
            router.addResultReceiver(receiver);
            router.startCapturing("Stress", true);
            assertEquals(count, receiver.received.get());
            return receiver.mostInside.get();
        }
    }

    static int javaThreads() {
        return Thread.getAllStackTraces().size();
    }

    /** Collects garbage until `measure` gives `expected`, or a while has passed. */
    static void settle(String what, long expected, LongSupplier measure) throws InterruptedException {
        Waits.collectUntil(() -> measure.getAsLong() == expected);
        assertEquals(expected, measure.getAsLong(), what);
    }

    @Test
    void tenThousandCallbacksOnEightWorkersLeaveNothingBehind() throws Exception {
        JniReferences.startCounting();
        // Class tables, cleaners and the JVM's own helper threads settle during a first short run.
        run(200);
        // Counted once what that run left has gone with its cleaners.
        long[] live = Waits.quiet(() -> new long[] {JniReferences.liveReferences(), javaThreads(),
                RouterControl.liveCapturedResults(), RouterControl.liveImages(), RouterControl.liveImageSourceAdapters(),
                RouterControl.liveRouterCallbacks()});
        long references = live[0];
        long threads = live[1];
        long results = live[2];
        long images = live[3];
        long adapters = live[4];
        long callbacks = live[5];

        int mostInside = run(10_000);

        assertTrue(mostInside > 1, "callbacks ran on several threads at once");
        settle("threads", threads, CallbackStressTest::javaThreads);
        settle("captured results", results, RouterControl::liveCapturedResults);
        settle("images", images, RouterControl::liveImages);
        settle("adapters", adapters, RouterControl::liveImageSourceAdapters);
        settle("receivers, filters and listeners", callbacks, RouterControl::liveRouterCallbacks);
        settle("global references", references, JniReferences::liveReferences);
    }
}
