package com.zembrix.fetchers;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItemType;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.fetchers.Fixtures.Recorder;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.MultiFrameResultCrossFilter;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The SDK's multi-frame cross filter on a router's frames, taken one at a time in order. */
class CrossFilterTest {
    static final int BARCODE = CapturedResultItemType.CRIT_BARCODE;
    static final int TEXT_LINE = CapturedResultItemType.CRIT_TEXT_LINE;
    static final int ALL_TYPES = 0x7F;
    // One worker, so that the frames reach the filter in the order they were fed.
    static final String ONE_BY_ONE = "{\"Templates\":[{\"Name\":\"one by one\",\"MaxParallelTasks\":1}]}";

    private OrvantaRouter router;
    private long results;
    private long callbacks;

    @BeforeEach
    void createRouter() {
        results = RouterControl.liveCapturedResults();
        callbacks = RouterControl.liveRouterCallbacks();
        router = new OrvantaRouter();
        assertEquals(0, router.initSettings(ONE_BY_ONE).getErrorCode());
    }

    @AfterEach
    void nothingIsLeftAlive() {
        router.close();
        assertEquals(results, RouterControl.liveCapturedResults(), "captured results");
        assertEquals(callbacks, RouterControl.liveRouterCallbacks(), "filters and receivers");
    }

    /** The buffer's images, and more to come while `more` is set. */
    static class Frames extends ImageSourceAdapter {
        volatile boolean more;

        @Override
        public boolean hasNextImageToFetch() {
            return more;
        }

        void add(String... texts) {
            for (String text : texts) {
                addImageToBuffer(Fixtures.image(text));
            }
        }
    }

    @Test
    void settingsAreKeptPerResultItemType() {
        try (MultiFrameResultCrossFilter filter = new MultiFrameResultCrossFilter()) {
            assertFalse(filter.isResultCrossVerificationEnabled(BARCODE));
            assertFalse(filter.isResultDeduplicationEnabled(BARCODE));
            assertEquals(3000, filter.getDuplicateForgetTime(BARCODE));
            assertEquals(5, filter.getMaxOverlappingFrames(BARCODE));

            filter.enableResultCrossVerification(BARCODE | TEXT_LINE, true);
            filter.enableResultDeduplication(TEXT_LINE, true);
            filter.setDuplicateForgetTime(BARCODE, 1234);
            filter.setMaxOverlappingFrames(TEXT_LINE, 9);

            assertTrue(filter.isResultCrossVerificationEnabled(BARCODE));
            assertTrue(filter.isResultCrossVerificationEnabled(TEXT_LINE));
            assertFalse(filter.isResultCrossVerificationEnabled(0x1));
            assertFalse(filter.isResultDeduplicationEnabled(BARCODE));
            assertTrue(filter.isResultDeduplicationEnabled(TEXT_LINE));
            assertEquals(1234, filter.getDuplicateForgetTime(BARCODE));
            assertEquals(3000, filter.getDuplicateForgetTime(TEXT_LINE));
            assertEquals(9, filter.getMaxOverlappingFrames(TEXT_LINE));
            assertEquals(5, filter.getMaxOverlappingFrames(BARCODE));
            assertEquals(0, filter.getDuplicateForgetTime(0));
            // The router's natives act on the same SDK filter.
            assertEquals(ALL_TYPES, filter.getFilteredResultItemTypes());
            filter.setName("cross \uD83D\uDE00");
            assertEquals("cross \uD83D\uDE00", filter.getName());
        }
    }

    static Stream<Arguments> runs() {
        List<String> tenTimesA = new ArrayList<>();
        for (int frame = 0; frame < 10; frame++) {
            tenTimesA.add("A");
        }
        return Stream.of(
                Arguments.of("nothing enabled passes every frame", (Consumer<MultiFrameResultCrossFilter>) f -> { },
                        List.of("A", "A", "A"), List.of("A", "A", "A")),
                Arguments.of("verification drops what a single frame read",
                        (Consumer<MultiFrameResultCrossFilter>) f -> f.enableResultCrossVerification(BARCODE, true),
                        List.of("A", "B", "B", "C", "B"), List.of("B")),
                Arguments.of("deduplication within the forget time", (Consumer<MultiFrameResultCrossFilter>) f -> {
                    f.enableResultDeduplication(BARCODE, true);
                    f.setDuplicateForgetTime(BARCODE, 600_000);
                }, tenTimesA, List.of("A")),
                Arguments.of("verification and deduplication", (Consumer<MultiFrameResultCrossFilter>) f -> {
                    f.enableResultCrossVerification(BARCODE, true);
                    f.enableResultDeduplication(BARCODE, true);
                    f.setDuplicateForgetTime(BARCODE, 600_000);
                }, List.of("A", "B", "A", "A", "A", "B", "B"), List.of("A", "B")),
                Arguments.of("deduplication of another type only", (Consumer<MultiFrameResultCrossFilter>) f ->
                        f.enableResultDeduplication(TEXT_LINE, true), List.of("A", "A"), List.of("A", "A")),
                Arguments.of("latest overlapping over two frames", (Consumer<MultiFrameResultCrossFilter>) f -> {
                    f.enableLatestOverlapping(BARCODE, true);
                    f.setMaxOverlappingFrames(BARCODE, 2);
                }, List.of("A", "B", "C", "D"), List.of("A", "B", "A", "C", "B", "A", "D", "C", "B")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("runs")
    void theFilterPassesWhatItsSettingsLetThrough(String name, Consumer<MultiFrameResultCrossFilter> setUp,
            List<String> frames, List<String> expected) {
        try (Frames source = new Frames();
                MultiFrameResultCrossFilter filter = new MultiFrameResultCrossFilter(router);
                Recorder recorder = new Recorder()) {
            setUp.accept(filter);
            source.add(frames.toArray(new String[0]));
            router.setInput(source);
            router.addResultFilter(filter);
            router.addResultReceiver(recorder);

            router.startCapturing("one by one", true);

            assertEquals(frames.size(), recorder.results.size());
            assertEquals(expected, List.copyOf(recorder.decoded));
            // Each result carries the barcodes its decoded part kept: those the filter added as
            // well as those it left.
            List<String> carried = new ArrayList<>();
            for (Fixtures.Seen seen : List.copyOf(recorder.results)) {
                if (!seen.text.isEmpty()) {
                    carried.add(seen.text);
                }
            }
            assertEquals(List.copyOf(recorder.decodedParts), carried);
        }
    }

    @Test
    void aBarcodeIsReportedOnceWithinTheForgetTimeAndAgainAfterIt() throws Exception {
        try (Frames source = new Frames();
                MultiFrameResultCrossFilter filter = new MultiFrameResultCrossFilter();
                Recorder recorder = new Recorder()) {
            filter.enableResultDeduplication(BARCODE, true);
            filter.setDuplicateForgetTime(BARCODE, 600_000);
            source.more = true;
            router.setInput(source);
            router.addResultFilter(filter);
            router.addResultReceiver(recorder);
            router.startCapturing("one by one");

            source.add("A", "A", "A", "A", "A", "A", "A", "A", "A", "A");
            Waits.eventually(() -> recorder.results.size() == 10);
            assertEquals(List.of("A"), List.copyOf(recorder.decoded));

            filter.setDuplicateForgetTime(BARCODE, 1);
            Thread.sleep(20);
            source.add("A");
            // The barcodes of a result reach the receiver after the result itself.
            Waits.eventually(() -> recorder.decoded.size() == 2);
            assertEquals(11, recorder.results.size());

            source.more = false;
            router.stopCapturing();
        }
    }

    @Test
    void closingTheFilterWhileTheRouterRunsLetsTheRouterGoOn() throws Exception {
        try (Frames source = new Frames(); Recorder recorder = new Recorder()) {
            MultiFrameResultCrossFilter filter = new MultiFrameResultCrossFilter(router);
            filter.enableResultDeduplication(BARCODE, true);
            source.more = true;
            router.setInput(source);
            router.addResultFilter(filter);
            router.addResultReceiver(recorder);
            router.startCapturing("one by one");
            source.add("A", "A");
            Waits.eventually(() -> recorder.results.size() == 2);

            filter.close();
            filter.close();
            source.add("A", "A");
            Waits.eventually(() -> recorder.decoded.size() == 3);
            assertEquals(4, recorder.results.size());
            source.more = false;
            router.stopCapturing();
        }
    }
}
