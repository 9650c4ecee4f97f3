package com.zembrix.pul;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Continuous capturing from Java adapters to Java receivers, filters and listeners on the router's threads. */
class ContinuousCaptureTest {
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    static final int CSS_STOPPED = CaptureState.CSS_STOPPED;
    static final int CSS_STARTED = CaptureState.CSS_STARTED;
    static final int CSS_PAUSED = CaptureState.CSS_PAUSED;
    static final int CSS_RESUMED = CaptureState.CSS_RESUMED;
    static final int ISS_AVAILABLE = ImageSourceState.ISS_AVAILABLE;
    static final int ISS_EXHAUSTED = ImageSourceState.ISS_EXHAUSTED;

    private OrvantaRouter router;
    private final List<AutoCloseable> closing = new ArrayList<>();
    private long results;
    private long adapters;
    private long callbacks;

    @BeforeEach
    void createRouter() throws InterruptedException {
        // Counted once what earlier tests forgot has gone with its cleaners.
        long[] live = Waits.quiet(() -> new long[] {RouterControl.liveCapturedResults(),
                RouterControl.liveImageSourceAdapters(), RouterControl.liveRouterCallbacks()});
        results = live[0];
        adapters = live[1];
        callbacks = live[2];
        router = new OrvantaRouter();
    }

    @AfterEach
    void nothingIsLeftAlive() throws Exception {
        router.close();
        for (AutoCloseable object : closing) {
            object.close();
        }
        // A router closed from its own callback gives back what it held on the bridge's thread.
        Waits.collectUntil(() -> RouterControl.liveCapturedResults() == results
                && RouterControl.liveImageSourceAdapters() == adapters
                && RouterControl.liveRouterCallbacks() == callbacks);
        assertEquals(results, RouterControl.liveCapturedResults(), "captured results");
        assertEquals(adapters, RouterControl.liveImageSourceAdapters(), "adapters");
        assertEquals(callbacks, RouterControl.liveRouterCallbacks(), "receivers, filters and listeners");
    }

    private <T extends AutoCloseable> T closeLater(T object) {
        closing.add(object);
        return object;
    }

    static ImageData qr(String text, int id) {
        BarcodeControl.Image symbol = BarcodeControl.encodeText(QR_CODE, text);
        FileImageTag tag = new FileImageTag(null, 0, 1);
        tag.imageId = id;
        return new ImageData(symbol.pixels, symbol.width, symbol.height, symbol.width, GRAYSCALED, 0, tag);
    }

    static ImageData blank() {
        byte[] pixels = new byte[16 * 16];
        java.util.Arrays.fill(pixels, (byte) 0xFF);
        return new ImageData(pixels, 16, 16, 16, GRAYSCALED, 0, null);
    }

    /** Buffered images, and no more coming. */
    static class BufferedAdapter extends ImageSourceAdapter {
        volatile boolean more;

        @Override
        public boolean hasNextImageToFetch() {
            return more;
        }
    }

    /** Hands out its own queue of images instead of the buffer's. */
    static class QueueAdapter extends ImageSourceAdapter {
        final ConcurrentLinkedQueue<ImageData> images = new ConcurrentLinkedQueue<>();

        @Override
        public boolean hasNextImageToFetch() {
            return !images.isEmpty();
        }

        @Override
        public ImageData getImage() {
            return images.poll();
        }
    }

    /** Never runs dry: a blank image whenever asked. */
    static class EndlessAdapter extends ImageSourceAdapter {
        @Override
        public boolean hasNextImageToFetch() {
            return true;
        }

        @Override
        public ImageData getImage() {
            return blank();
        }
    }

    static class RecordingReceiver extends CapturedResultReceiver {
        final AtomicInteger results = new AtomicInteger();
        final List<String> texts = Collections.synchronizedList(new ArrayList<>());
        final Set<Thread> threads = ConcurrentHashMap.newKeySet();
        final AtomicInteger barcodeItems = new AtomicInteger();
        final AtomicInteger errors = new AtomicInteger();
        volatile Consumer<CapturedResult> onResult = result -> { };

        @Override
        public void onCapturedResultReceived(CapturedResult result) {
            try (result) {
                threads.add(Thread.currentThread());
                barcodeItems.addAndGet(countBarcodes(result));
                if (result.getErrorCode() != 0) {
                    errors.incrementAndGet();
                }
                results.incrementAndGet();
                onResult.accept(result);
            }
        }

        @Override
        public void onDecodedBarcodesReceived(DecodedBarcodesResult result) {
            try (result) {
                for (BarcodeResultItem item : result.getItems()) {
                    try (item) {
                        texts.add(item.getText());
                    }
                }
            }
        }
    }

    static int countBarcodes(CapturedResult result) {
        int count = 0;
        for (int index = 0; index < result.getItemsCount(); index++) {
            try (var item = result.getItem(index)) {
                if (item.getType() == 2) {
                    count++;
                }
            }
        }
        return count;
    }

    static class RecordingStates implements CaptureStateListener, ImageSourceStateListener {
        final List<String> seen = Collections.synchronizedList(new ArrayList<>());

        @Override
        public void onCaptureStateChanged(int state) {
            seen.add("capture:" + state);
        }

        @Override
        public void onImageSourceStateReceived(int state) {
            seen.add("source:" + state);
        }
    }

    static Stream<Arguments> feeds() {
        return Stream.of(
                Arguments.of("the base class's buffer", (Consumer<List<ImageData>>) null),
                Arguments.of("an overridden getImage", (Consumer<List<ImageData>>) images -> { }));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("feeds")
    void everyImageGivesOneResultWithItsTextOnTheRouterThreads(String feed, Consumer<List<ImageData>> overridden) {
        List<String> expected = new ArrayList<>();
        List<ImageData> images = new ArrayList<>();
        for (int index = 0; index < 12; index++) {
            String text = "image " + index + " \u00E9\uD83D\uDE00";
            expected.add(text);
            images.add(qr(text, index));
        }
        ImageSourceAdapter adapter;
        if (overridden == null) {
            BufferedAdapter buffered = closeLater(new BufferedAdapter());
            images.forEach(buffered::addImageToBuffer);
            adapter = buffered;
        } else {
            QueueAdapter queue = closeLater(new QueueAdapter());
            queue.images.addAll(images);
            adapter = queue;
        }
        RecordingReceiver receiver = closeLater(new RecordingReceiver());
        router.setInput(adapter);
        assertSame(adapter, router.getInput());
        router.addResultReceiver(receiver);

        OrvantaError error = router.startCapturing("", true);

        assertEquals(0, error.getErrorCode());
        assertEquals(12, receiver.results.get());
        List<String> texts = new ArrayList<>(receiver.texts);
        Collections.sort(texts);
        Collections.sort(expected);
        assertEquals(expected, texts);
        assertFalse(receiver.threads.contains(Thread.currentThread()));
    }

    /** Waits for images that come late: more are always coming, and it counts how often it is asked. */
    static class WaitingAdapter extends ImageSourceAdapter {
        final AtomicInteger asked = new AtomicInteger();
        final ConcurrentLinkedQueue<ImageData> own;

        WaitingAdapter(boolean ownGetImage) {
            own = ownGetImage ? new ConcurrentLinkedQueue<>() : null;
        }

        @Override
        public boolean hasNextImageToFetch() {
            asked.incrementAndGet();
            return true;
        }

        @Override
        public ImageData getImage() {
            return own != null ? own.poll() : super.getImage();
        }

        void arrive(ImageData image) {
            if (own != null) {
                own.add(image);
            } else {
                addImageToBuffer(image);
            }
        }
    }

    @ParameterizedTest(name = "images through {0}")
    @MethodSource("feeds")
    void anIdleRouterSeldomAsksItsSourceAndStillTakesALateImageSoon(String feed, Consumer<List<ImageData>> overridden)
            throws Exception {
        WaitingAdapter adapter = closeLater(new WaitingAdapter(overridden != null));
        AtomicLong received = new AtomicLong();
        CapturedResultReceiver receiver = closeLater(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                try (result) {
                    received.compareAndSet(0, System.nanoTime());
                }
            }
        });
        router.setInput(adapter);
        router.addResultReceiver(receiver);
        assertEquals(0, router.startCapturing("", false).getErrorCode());
        Thread.sleep(500);
        int before = adapter.asked.get();
        long start = System.nanoTime();
        Thread.sleep(2000);
        double askedPerSecond = (adapter.asked.get() - before) / ((System.nanoTime() - start) / 1e9);

        long arrived = System.nanoTime();
        adapter.arrive(blank());
        Waits.eventually(() -> received.get() != 0);
        double lateMillis = (received.get() - arrived) / 1e6;
        router.stopCapturing(false, true);

        // Loose bounds, for a loaded machine: an idle source asked every few milliseconds took a
        // tenth of a core in attaching threads and calling Java.
        assertTrue(askedPerSecond < 60, "asked " + askedPerSecond + " times a second while idle");
        assertTrue(lateMillis < 1000, "a late image taken after " + lateMillis + " ms");
    }

    static class DroppingFilter extends CapturedResultFilter {
        @Override
        public void onDecodedBarcodesReceived(DecodedBarcodesResult result) {
            try (result) {
                for (BarcodeResultItem item : result.getItems()) {
                    try (item) {
                        if (item.getText().startsWith("drop")) {
                            result.removeItem(item);
                        }
                    }
                }
            }
        }
    }

    @Test
    void aFilterDropsWhatNoReceiverShouldGet() {
        BufferedAdapter adapter = closeLater(new BufferedAdapter());
        adapter.addImageToBuffer(qr("keep 1", 1));
        adapter.addImageToBuffer(qr("drop 2", 2));
        adapter.addImageToBuffer(qr("keep 3", 3));
        RecordingReceiver receiver = closeLater(new RecordingReceiver());
        router.setInput(adapter);
        router.addResultFilter(closeLater(new DroppingFilter()));
        router.addResultReceiver(receiver);

        router.startCapturing("", true);

        assertEquals(3, receiver.results.get());
        assertEquals(2, receiver.barcodeItems.get());
        List<String> texts = new ArrayList<>(receiver.texts);
        Collections.sort(texts);
        assertEquals(List.of("keep 1", "keep 3"), texts);
    }

    @Test
    void stateListenersSeeStartPauseResumeStopAndTheSourceRunDry() throws Exception {
        RecordingStates states = new RecordingStates();
        RecordingReceiver receiver = closeLater(new RecordingReceiver());
        router.addCaptureStateListener(states);
        router.addImageSourceStateListener(states);
        router.addResultReceiver(receiver);

        router.setInput(closeLater(new EndlessAdapter()));
        router.startCapturing();
        Waits.eventually(() -> receiver.results.get() >= 3);
        router.pauseCapturing();
        router.resumeCapturing();
        router.stopCapturing();
        assertEquals(List.of("capture:" + CSS_STARTED, "source:" + ISS_AVAILABLE, "capture:" + CSS_PAUSED,
                "capture:" + CSS_RESUMED, "capture:" + CSS_STOPPED), List.copyOf(states.seen));

        states.seen.clear();
        BufferedAdapter finite = closeLater(new BufferedAdapter());
        finite.addImageToBuffer(blank());
        router.setInput(finite);
        router.startCapturing("", true);
        assertEquals(List.of("capture:" + CSS_STARTED, "source:" + ISS_AVAILABLE, "source:" + ISS_EXHAUSTED,
                "capture:" + CSS_STOPPED), List.copyOf(states.seen));

        router.removeCaptureStateListener(states);
        router.removeImageSourceStateListener(states);
        states.seen.clear();
        finite.addImageToBuffer(blank());
        router.startCapturing("", true);
        assertEquals(List.of(), List.copyOf(states.seen));
    }

    @Test
    void anUnreadableImageReachesTheAdaptersErrorListener() {
        BufferedAdapter adapter = closeLater(new BufferedAdapter());
        List<String> errors = Collections.synchronizedList(new ArrayList<>());
        adapter.setErrorListener((code, message) -> errors.add(code + " " + message));
        adapter.addImageToBuffer(blank());
        // A pixel format the SDK does not know: the capture cannot read the image.
        adapter.addImageToBuffer(new ImageData(new byte[16], 4, 4, 4, 99, 0, null));
        RecordingReceiver receiver = closeLater(new RecordingReceiver());
        router.setInput(adapter);
        router.addResultReceiver(receiver);

        router.startCapturing("", true);

        assertEquals(1, errors.size());
        assertTrue(errors.get(0).startsWith("-10038 "), errors.get(0));
        assertEquals(2, receiver.results.get());
        assertEquals(1, receiver.errors.get());
        assertThrows(NullPointerException.class, () -> adapter.setErrorListener(null));
    }

    @Test
    void aReceiverThatThrowsDoesNotStopCapturing() {
        BufferedAdapter adapter = closeLater(new BufferedAdapter());
        for (int index = 0; index < 5; index++) {
            adapter.addImageToBuffer(blank());
        }
        AtomicInteger thrown = new AtomicInteger();
        CapturedResultReceiver throwing = closeLater(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                thrown.incrementAndGet();
                throw new IllegalStateException("thrown on purpose by a test receiver");
            }
        });
        RecordingReceiver after = closeLater(new RecordingReceiver());
        router.setInput(adapter);
        router.addResultReceiver(throwing);
        router.addResultReceiver(after);

        router.startCapturing("", true);

        assertEquals(5, thrown.get());
        assertEquals(5, after.results.get());
    }

    @Test
    void aRemovedReceiverIsNotCalledAgain() throws Exception {
        RecordingReceiver kept = closeLater(new RecordingReceiver());
        RecordingReceiver removed = closeLater(new RecordingReceiver());
        router.setInput(closeLater(new EndlessAdapter()));
        router.addResultReceiver(kept);
        router.addResultReceiver(removed);
        router.startCapturing();
        Waits.eventually(() -> removed.results.get() >= 10);

        router.removeResultReceiver(removed);
        int atRemoval = removed.results.get();
        int keptAtRemoval = kept.results.get();
        Waits.eventually(() -> kept.results.get() >= keptAtRemoval + 20);
        assertEquals(atRemoval, removed.results.get());

        // Closing a registered receiver takes it away from the router first.
        kept.close();
        int atClose = kept.results.get();
        Thread.sleep(20);
        assertEquals(atClose, kept.results.get());
        router.stopCapturing();
    }

    @Test
    void stopAndCloseFromInsideACallback() throws Exception {
        RecordingStates states = new RecordingStates();
        RecordingReceiver stopping = closeLater(new RecordingReceiver());
        stopping.onResult = result -> router.stopCapturing();
        router.addCaptureStateListener(states);
        router.setInput(closeLater(new EndlessAdapter()));
        router.addResultReceiver(stopping);
        router.startCapturing();
        Waits.eventually(() -> states.seen.contains("capture:" + CSS_STOPPED));

        long routers = RouterControl.liveRouters();
        OrvantaRouter closed = new OrvantaRouter();
        RecordingReceiver closing = closeLater(new RecordingReceiver());
        closing.onResult = result -> closed.close();
        closed.setInput(closeLater(new EndlessAdapter()));
        closed.addResultReceiver(closing);
        closed.startCapturing();
        Waits.eventually(closed::isClosed);
        int atClose = closing.results.get();
        Thread.sleep(20);
        assertTrue(closing.results.get() <= atClose + 8, "only the callbacks running at the close");
        // Closed from its own callback, the router is destroyed off its threads once that returned.
        Waits.eventually(() -> RouterControl.liveRouters() == routers);
    }

    @Test
    void aNativeAdaptersJavaObjectOutlivesACollection() throws Exception {
        long nativeAdapter = RouterControl.makeNativeAdapter(true);
        try {
            assertEquals(0, RouterControl.setNativeInput(RouterControl.routerAddress(router), nativeAdapter));
            ImageSourceAdapter first = router.getInput();
            assertNotNull(first);
            assertSame(first, router.getInput());
            assertTrue(first.hasNextImageToFetch());
            WeakReference<ImageSourceAdapter> collected = new WeakReference<>(first);
            first = null;
            Waits.collectUntil(() -> collected.get() == null);
            assertEquals(null, collected.get(), "the first Java object is collected");
            ImageSourceAdapter again = router.getInput();
            assertNotNull(again);
            assertTrue(again.hasNextImageToFetch());
            assertSame(again, router.getInput());
            again.close();
        } finally {
            RouterControl.setNativeInput(RouterControl.routerAddress(router), 0);
            RouterControl.freeNativeAdapter(nativeAdapter);
        }
        // The collected object's peer goes with its cleaner.
        Waits.collectUntil(() -> RouterControl.liveImageSourceAdapters() == adapters);
    }

    @Test
    void theBufferIsTheBaseClassesOwn() {
        BufferedAdapter adapter = closeLater(new BufferedAdapter());
        assertFalse(adapter.hasNextImageToFetch());
        adapter.setMaxImageCount(2);
        adapter.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_UPDATE);
        adapter.setColourChannelUsageType(2);
        for (int id = 1; id <= 3; id++) {
            adapter.addImageToBuffer(qr("id " + id, id));
        }
        assertEquals(2, adapter.getMaxImageCount());
        assertEquals(ImageSourceAdapter.BOPM_UPDATE, adapter.getBufferOverflowProtectionMode());
        assertEquals(2, adapter.getColourChannelUsageType());
        assertEquals(2, adapter.getImageCount());
        assertFalse(adapter.hasImage(1));
        assertTrue(adapter.setNextImageToReturn(3, true));
        ImageData copy = adapter.getImage();
        assertEquals(3, copy.getImageTag().imageId);
        assertEquals(2, adapter.getImageCount());
        adapter.clearBuffer();
        assertTrue(adapter.isBufferEmpty());
        assertEquals(null, adapter.getImage());
        assertThrows(NullPointerException.class, () -> adapter.addImageToBuffer(null));
    }

    static Stream<Arguments> closedObjects() {
        BufferedAdapter adapter = new BufferedAdapter();
        adapter.close();
        CapturedResultReceiver receiver = new CapturedResultReceiver() { };
        receiver.close();
        CapturedResultFilter filter = new CapturedResultFilter() { };
        filter.close();
        return Stream.of(
                Arguments.of("adapter buffer", (Executable) adapter::getImageCount),
                Arguments.of("adapter default", (Executable) adapter::getImage),
                Arguments.of("receiver name", (Executable) receiver::getName),
                Arguments.of("receiver default", (Executable) () -> receiver.onCapturedResultReceived(null)),
                Arguments.of("filter types", (Executable) filter::getFilteredResultItemTypes),
                Arguments.of("filter default", (Executable) () -> filter.onParsedResultsReceived(null)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("closedObjects")
    void aClosedObjectRaisesInsteadOfReachingItsPeer(String what, Executable use) {
        NullPointerException raised = assertThrows(NullPointerException.class, use);
        assertEquals("instance is null", raised.getMessage());
    }

    @Test
    void closedOrNullObjectsReachNoRouter() {
        RecordingReceiver receiver = new RecordingReceiver();
        receiver.close();
        assertThrows(NullPointerException.class, () -> router.addResultReceiver(receiver));
        assertEquals("receiver is null",
                assertThrows(NullPointerException.class, () -> router.addResultReceiver(null)).getMessage());
        assertEquals("filter is null",
                assertThrows(NullPointerException.class, () -> router.addResultFilter(null)).getMessage());
        assertEquals("listener is null",
                assertThrows(NullPointerException.class, () -> router.addCaptureStateListener(null)).getMessage());
        OrvantaException noInput = assertThrows(OrvantaException.class, router::startCapturing);
        assertEquals(-10002, noInput.getErrorCode());
        assertEquals("No image source adapter is set.", noInput.getMessage());
    }

    @Test
    void namesAndTypesOfReceiversAndFilters() {
        CapturedResultReceiver receiver = closeLater(new CapturedResultReceiver() { });
        CapturedResultFilter filter = closeLater(new CapturedResultFilter() { });
        receiver.setName("r \uD83D\uDE00");
        filter.setName("f \u00E9");
        assertEquals("r \uD83D\uDE00", receiver.getName());
        assertEquals("f \u00E9", filter.getName());
        assertEquals(0x7F, receiver.getObservedResultItemTypes());
        assertEquals(0x7F, filter.getFilteredResultItemTypes());
        // The SDK's defaults run with no result whatever Java passes.
        receiver.onDecodedBarcodesReceived(null);
        filter.onDecodedBarcodesReceived(null);
    }

    @Test
    void namesReadWhileOtherThreadsRenameStayWhole() throws Exception {
        CapturedResultReceiver receiver = closeLater(new CapturedResultReceiver() { });
        CapturedResultFilter filter = closeLater(new CapturedResultFilter() { });
        List<Thread> threads = new ArrayList<>();
        ConcurrentLinkedQueue<String> torn = new ConcurrentLinkedQueue<>();
        // Half the threads rename, half read: a read must never see a name freed by a rename.
        for (int t = 0; t < 8; t++) {
            String mine = "name of thread " + t + " \u00E9".repeat(40 * (t + 1));
            boolean renaming = t % 2 == 0;
            threads.add(new Thread(() -> {
                for (int i = 0; i < 5000; i++) {
                    if (renaming) {
                        receiver.setName(mine);
                        filter.setName(mine);
                        continue;
                    }
                    for (String name : new String[] {receiver.getName(), filter.getName()}) {
                        if (!name.isEmpty() && !name.startsWith("name of thread ")) {
                            torn.add(name);
                        }
                    }
                }
            }));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            thread.join();
        }
        assertEquals(List.of(), new ArrayList<>(torn));
    }
}
