package com.zembrix.fetchers;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.fetchers.Fixtures.Recorder;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.ProactiveImageSourceAdapter;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Supplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** A Java proactive adapter whose fetchImage the SDK calls on its own fetching thread. */
class ProactiveAdapterTest {
    private long results;
    private long adapters;

    @BeforeEach
    void count() {
        results = RouterControl.liveCapturedResults();
        adapters = RouterControl.liveImageSourceAdapters();
    }

    @AfterEach
    void nothingIsLeftAlive() throws InterruptedException {
        // A peer closed from its own fetching thread goes once that call has returned.
        Waits.eventually(() -> adapters == RouterControl.liveImageSourceAdapters());
        assertEquals(results, RouterControl.liveCapturedResults(), "captured results");
    }

    /** Hands out what `next` gives, on whatever thread asks. */
    static class Source extends ProactiveImageSourceAdapter {
        final AtomicInteger calls = new AtomicInteger();
        final Set<Thread> threads = ConcurrentHashMap.newKeySet();
        volatile Supplier<ImageData> next = () -> null;

        @Override
        protected ImageData fetchImage() {
            calls.incrementAndGet();
            threads.add(Thread.currentThread());
            return next.get();
        }
    }

    @Test
    void imagesFromFetchImageReachTheRouterAndAThrowingFetchDoesNotStopFetching() throws Exception {
        ConcurrentLinkedQueue<Object> queue = new ConcurrentLinkedQueue<>(List.of(
                Fixtures.image("one"), new IllegalStateException("thrown by fetchImage, as the test wants"),
                Fixtures.image("two"), "nothing this time", Fixtures.image("three")));
        try (OrvantaRouter router = new OrvantaRouter(); Source source = new Source(); Recorder recorder = new Recorder()) {
            source.next = () -> {
                Object next = queue.poll();
                if (next instanceof RuntimeException) {
                    throw (RuntimeException) next;
                }
                return next instanceof ImageData ? (ImageData) next : null;
            };
            router.setInput(source);
            router.addResultReceiver(recorder);
            assertEquals(0, router.startCapturing().getErrorCode());
            Waits.eventually(() -> recorder.decoded.size() == 3);
            router.stopCapturing();

            List<String> texts = new ArrayList<>(recorder.decoded);
            Collections.sort(texts);
            assertEquals(List.of("one", "three", "two"), texts);
            assertTrue(source.calls.get() >= 5);
            assertFalse(source.threads.contains(Thread.currentThread()));
            // The router stops its input from its own thread, inside a call into the adapter, so
            // it does not wait for a fetchImage in flight, which soon returns.
            Waits.eventually(() -> !source.hasNextImageToFetch());
        }
    }

    @Test
    void theFetchIntervalIsTheSdksValue() {
        try (Source source = new Source()) {
            assertEquals(0, source.getImageFetchInterval());
            for (int interval : new int[] {250, 0, -7}) {
                source.setImageFetchInterval(interval);
                assertEquals(interval, source.getImageFetchInterval());
            }
        }
    }

    @Test
    void startAndStopReachTheSdkWithoutARouter() throws Exception {
        try (Source source = new Source()) {
            source.next = () -> Fixtures.image("alone");
            source.setImageFetchInterval(1);
            assertFalse(source.hasNextImageToFetch());
            source.startFetching();
            source.startFetching();
            assertTrue(source.hasNextImageToFetch());
            Waits.eventually(() -> source.getImageCount() >= 2);
            source.stopFetching();
            int calls = source.calls.get();
            Thread.sleep(20);
            assertEquals(calls, source.calls.get(), "no fetch after the stop");
            assertFalse(source.hasNextImageToFetch());
        }
    }

    @Test
    void stoppingWhileFetchImageRunsWaitsForItAndEndsCleanly() throws Exception {
        CountDownLatch entered = new CountDownLatch(1);
        try (OrvantaRouter router = new OrvantaRouter(); Source source = new Source(); Recorder recorder = new Recorder()) {
            source.next = () -> {
                entered.countDown();
                sleep(50);
                return Fixtures.image("slow");
            };
            router.setInput(source);
            router.addResultReceiver(recorder);
            router.startCapturing();
            assertTrue(entered.await(20, TimeUnit.SECONDS));
            router.stopCapturing();
            int calls = source.calls.get();
            Thread.sleep(80);
            assertEquals(calls, source.calls.get(), "no fetch after the stop");
        }
    }

    @Test
    void closingTheAdapterBeforeTheRouterEndsCleanly() throws Exception {
        OrvantaRouter router = new OrvantaRouter();
        Source source = new Source();
        Recorder recorder = new Recorder();
        source.next = () -> Fixtures.image("endless");
        router.setInput(source);
        router.addResultReceiver(recorder);
        router.startCapturing();
        Waits.eventually(() -> recorder.decoded.size() >= 2);

        source.close();
        assertEquals(null, router.getInput());
        int calls = source.calls.get();
        Thread.sleep(30);
        assertEquals(calls, source.calls.get(), "no fetch after the close");
        router.stopCapturing();
        router.close();
        recorder.close();
    }

    @Test
    void fetchImageMayCloseItsOwnAdapter() throws Exception {
        CountDownLatch closed = new CountDownLatch(1);
        Source source = new Source();
        source.next = () -> {
            source.close();
            closed.countDown();
            return Fixtures.image("last");
        };
        source.startFetching();
        assertTrue(closed.await(20, TimeUnit.SECONDS));
        Thread.sleep(20);
        assertEquals(1, source.calls.get());
    }

    // Producers waiting for room in the full buffer are calls in flight, which keep the peer until
    // they return: the close from fetchImage still stops fetching before it returns, so that the
    // image it answers is the last asked for.
    @Test
    void fetchImageClosingItsAdapterWhileProducersWaitIsNotAskedAgain() throws Exception {
        ImageData last = Fixtures.image("after the close");
        for (int round = 0; round < 5; round++) {
            Source source = new Source();
            source.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_BLOCK);
            source.setMaxImageCount(1);
            source.addImageToBuffer(Fixtures.image("first"));
            List<Thread> producers = new ArrayList<>();
            for (int index = 0; index < 4; index++) {
                producers.add(new Thread(() -> source.addImageToBuffer(last)));
            }
            producers.forEach(Thread::start);
            Thread.sleep(50);
            CountDownLatch closed = new CountDownLatch(1);
            source.next = () -> {
                if (closed.getCount() == 0) {
                    return null;
                }
                source.close();
                closed.countDown();
                return last;
            };
            source.startFetching();
            assertTrue(closed.await(20, TimeUnit.SECONDS));
            for (Thread producer : producers) {
                producer.join();
            }
            Thread.sleep(20);
            assertEquals(1, source.calls.get(), "fetches in round " + round);
        }
    }

    // A start (a router's, say) while a stop waits for the fetching thread starts a run of its own
    // once that thread has ended, rather than taking the stopped run back: the stop returns.
    @Test
    void aStartWhileAStopWaitsForTheThreadLetsTheStopReturn() throws Exception {
        try (Source source = new Source()) {
            CountDownLatch fetching = new CountDownLatch(1);
            source.next = () -> {
                fetching.countDown();
                sleep(200);
                return null;
            };
            source.startFetching();
            assertTrue(fetching.await(20, TimeUnit.SECONDS));
            Thread stopper = new Thread(source::stopFetching);
            stopper.start();
            Thread.sleep(50);
            source.startFetching();
            stopper.join(10_000);
            assertFalse(stopper.isAlive(), "the stop returned");
            Waits.eventually(() -> source.calls.get() >= 2);
        }
    }

    @Test
    void aForgottenFetchingAdapterIsStoppedAndFreed() throws Exception {
        AtomicInteger calls = new AtomicInteger();
        startForgotten(calls);
        Waits.collectUntil(() -> adapters == RouterControl.liveImageSourceAdapters());
        assertEquals(adapters, RouterControl.liveImageSourceAdapters(), "adapters");
        int after = calls.get();
        Thread.sleep(20);
        assertEquals(after, calls.get());
    }

    private static void startForgotten(AtomicInteger calls) {
        Source source = new Source();
        source.next = () -> {
            calls.incrementAndGet();
            return null;
        };
        source.startFetching();
    }

    static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
