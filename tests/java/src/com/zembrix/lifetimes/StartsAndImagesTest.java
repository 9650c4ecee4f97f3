package com.zembrix.lifetimes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.lifetimes.Sources.Alive;
import com.zembrix.pul.CaptureState;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaException;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.ImageProcessor;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.ArrayBlockingQueue;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.api.Test;

/**
 * Starts that fail hold nothing, and a start kept for later that can no longer run is told as
 * failed; a producer waiting for room returns when its adapter is closed or
 * cleared; a native image closed on another thread while an adapter takes it is never read freed.
 */
class StartsAndImagesTest {
    static final int FAILED_STARTS = 2_000;

    static Stream<Arguments> failedStarts() {
        return Stream.of(
                Arguments.of("no input", (Consumer<OrvantaRouter>) router -> router.startCapturing()),
                Arguments.of("no such template", (Consumer<OrvantaRouter>) router -> {
                    router.setInput(new Sources.Finite(0));
                    router.startCapturing("no such template");
                }));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("failedStarts")
    void routersWhoseStartFailedAreCollected(String why, Consumer<OrvantaRouter> start) throws Exception {
        Alive before = Alive.before();
        List<WeakReference<OrvantaRouter>> sampled = new ArrayList<>();
        for (int index = 0; index < FAILED_STARTS; index++) {
            OrvantaRouter router = new OrvantaRouter();
            try {
                start.accept(router);
            } catch (OrvantaException expected) {
                // Either way the router is left to the garbage collector.
            }
            if (index % 20 == 0) {
                sampled.add(new WeakReference<>(router));
            }
        }
        Waits.collectUntil(() -> sampled.stream().allMatch(ref -> ref.get() == null) && Alive.now().equals(before));
        assertEquals(0, sampled.stream().filter(ref -> ref.get() != null).count(), "sampled routers alive");
        assertEquals(before, Alive.now());
    }

    enum TakenAway { IN_THE_SAME_CALLBACK, FROM_ANOTHER_THREAD }

    // A receiver stops its router and starts it again, which is kept until the run has stopped; the
    // input goes meanwhile, so the kept start cannot run: the receivers are told so with the code
    // and message of a start without input, and no run starts.
    @ParameterizedTest(name = "input taken away {0}")
    @EnumSource(TakenAway.class)
    void aStartKeptForLaterThatCannotRunIsToldToTheReceivers(TakenAway where) throws Exception {
        Sources.leavesNothingAlive(() -> {
            try (OrvantaRouter router = new OrvantaRouter(); Sources.Fetching adapter = new Sources.Fetching()) {
                router.initSettings(Sources.SETTINGS);
                router.setInput(adapter);
                List<Integer> states = Collections.synchronizedList(new ArrayList<>());
                router.addCaptureStateListener(states::add);
                AtomicBoolean first = new AtomicBoolean();
                AtomicInteger keptCode = new AtomicInteger(-1);
                CountDownLatch kept = new CountDownLatch(1);
                CountDownLatch takenAway = new CountDownLatch(1);
                BlockingQueue<String> told = new LinkedBlockingQueue<>();
                router.addResultReceiver(new CapturedResultReceiver() {
                    @Override
                    public void onCapturedResultReceived(CapturedResult result) {
                        try (result) {
                            if (result.getErrorCode() != ErrorCode.EC_OK) {
                                told.add(result.getErrorCode() + " " + result.getErrorString());
                                return;
                            }
                            if (!first.compareAndSet(false, true)) {
                                return;
                            }
                            router.stopCapturing(false, false);
                            keptCode.set(router.startCapturing(Sources.TEMPLATE).getErrorCode());
                            if (where == TakenAway.IN_THE_SAME_CALLBACK) {
                                router.setInput(null);
                                return;
                            }
                            kept.countDown();
                            takenAway.await();
                        } catch (InterruptedException e) {
                            Thread.currentThread().interrupt();
                        }
                    }
                });
                router.startCapturing(Sources.TEMPLATE);
                if (where == TakenAway.FROM_ANOTHER_THREAD) {
                    kept.await();
                    router.setInput(null);
                    takenAway.countDown();
                }
                assertEquals(ErrorCode.EC_NULL_POINTER + " No image source adapter is set.",
                        told.poll(30, TimeUnit.SECONDS));
                assertEquals(ErrorCode.EC_OK, keptCode.get(), "the start in the callback was kept");
                assertEquals(List.of(CaptureState.CSS_STARTED, CaptureState.CSS_STOPPED), states);
            }
        });
    }

    static Stream<Arguments> wakings() {
        return Stream.of(
                Arguments.of("closed", (Consumer<ImageSourceAdapter>) ImageSourceAdapter::close),
                Arguments.of("cleared", (Consumer<ImageSourceAdapter>) ImageSourceAdapter::clearBuffer));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("wakings")
    void aProducerWaitingForRoomReturnsWhenTheAdapterIs(String how, Consumer<ImageSourceAdapter> wake)
            throws Exception {
        Sources.leavesNothingAlive(() -> {
            Sources.Finite adapter = new Sources.Finite(0);
            adapter.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_BLOCK);
            adapter.setMaxImageCount(1);
            adapter.addImageToBuffer(Sources.blank());
            int producers = how.equals("closed") ? 4 : 1;
            CountDownLatch returned = new CountDownLatch(producers);
            List<Thread> threads = new ArrayList<>();
            for (int index = 0; index < producers; index++) {
                Thread producer = new Thread(() -> {
                    try {
                        adapter.addImageToBuffer(Sources.blank());
                    } catch (NullPointerException closedMeanwhile) {
                        // Reached the adapter only once it was closed.
                    } finally {
                        returned.countDown();
                    }
                });
                threads.add(producer);
                producer.start();
            }
            Waits.eventually(() -> threads.stream().allMatch(thread -> thread.getState() == Thread.State.RUNNABLE
                    || thread.getState() == Thread.State.TERMINATED));
            Thread.sleep(50);
            assertEquals(producers, returned.getCount(), "the producers wait for room");
            wake.accept(adapter);
            returned.await();
            adapter.close();
            assertThrows(NullPointerException.class, () -> adapter.addImageToBuffer(Sources.blank()));
        });
    }

    @Test
    void aNativeImageClosedWhileAnAdapterTakesItIsNeverReadFreed() throws Exception {
        Alive.before();
        long images = RouterControl.liveImages();
        assertTimeoutPreemptively(Sources.WATCHDOG, () -> {
            try (ImageProcessor processor = new ImageProcessor(); Sources.Finite adapter = new Sources.Finite(0)) {
                adapter.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_UPDATE);
                adapter.setMaxImageCount(4);
                BlockingQueue<ImageData> handed = new ArrayBlockingQueue<>(16);
                Thread closer = new Thread(() -> {
                    try {
                        for (;;) {
                            ImageData image = handed.take();
                            if (!(image instanceof ImageDataForNative)) {
                                return;
                            }
                            ((ImageDataForNative) image).close();
                        }
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                });
                closer.start();
                int taken = 0;
                for (int index = 0; index < 2_000; index++) {
                    ImageData image = processor.convertToGray(Sources.blank());
                    assertInstanceOf(ImageDataForNative.class, image);
                    handed.put(image);
                    try {
                        adapter.addImageToBuffer(image);
                        taken++;
                    } catch (NullPointerException closedFirst) {
                        // The other thread closed it before the adapter took it.
                    }
                }
                handed.put(Sources.blank());
                closer.join();
                assertTrue(taken > 0, "the adapter took images");
                adapter.clearBuffer();
            }
        });
        Waits.collectUntil(() -> RouterControl.liveImages() <= images);
        assertTrue(RouterControl.liveImages() <= images, "images left alive");
    }

    /** Hands out native images that another thread closes meanwhile. */
    static final class Racing extends Sources.Fetching {
        final BlockingQueue<ImageData> handed = new ArrayBlockingQueue<>(64);
        final ImageProcessor processor = new ImageProcessor();

        @Override
        protected ImageData fetchImage() {
            ImageData image = processor.convertToGray(Sources.blank());
            handed.offer(image);
            return image;
        }
    }

    @Test
    void aNativeImageClosedWhileFetchImageHandsItOverIsNeverReadFreed() throws Exception {
        Sources.leavesNothingAlive(() -> {
            try (Racing adapter = new Racing()) {
                adapter.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_UPDATE);
                Thread closer = new Thread(() -> {
                    try {
                        for (int index = 0; index < 500; index++) {
                            ImageData image = adapter.handed.take();
                            ((ImageDataForNative) image).close();
                        }
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                });
                closer.start();
                adapter.startFetching();
                closer.join();
                adapter.stopFetching();
                assertNotEquals(0, adapter.getImageCount(), "images reached the buffer");
                adapter.processor.close();
            }
        });
    }
}
