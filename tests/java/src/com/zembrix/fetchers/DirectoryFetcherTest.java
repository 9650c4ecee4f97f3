package com.zembrix.fetchers;

import static com.zembrix.fetchers.Fixtures.seen;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.PDFReadingParameter;
import com.zembrix.fetchers.Fixtures.Recorder;
import com.zembrix.fetchers.Fixtures.Seen;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.UtilityException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** A directory of images and PDF documents fed to a router, page by page, by the directory fetcher. */
class DirectoryFetcherTest {
    @TempDir
    static Path root;

    private long results;
    private long adapters;

    @BeforeAll
    static void makeTheDirectory() {
        Fixtures.file(root, "a.png", Fixtures.encoded("png", "a png"));
        // The default filter matches whatever the case of the extension.
        Fixtures.file(root, "b.JPG", Fixtures.encoded("jpeg", "b jpeg"));
        Fixtures.file(root, "c.tif", Fixtures.tiff("c tiff 0", "c tiff 1", "c tiff 2"));
        Fixtures.file(root, "d.pdf", Fixtures.pdf(Fixtures.SIDE, "d pdf 0", "d pdf 1"));
        Fixtures.file(root, "e.gif", Fixtures.encoded("gif", "e gif"));
        Fixtures.file(root, "f.bmp", Fixtures.encoded("bmp", "f bmp"));
        Fixtures.file(root, "notes.txt", Fixtures.encoded("png", "not by the filter"));
        Fixtures.file(root, "sub/g.png", Fixtures.encoded("png", "sub g png"));
    }

    @BeforeEach
    void count() {
        results = RouterControl.liveCapturedResults();
        adapters = RouterControl.liveImageSourceAdapters();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        assertEquals(results, RouterControl.liveCapturedResults(), "captured results");
        assertEquals(adapters, RouterControl.liveImageSourceAdapters(), "adapters");
    }

    static Seen at(String name, int page, int pages, String text) {
        return seen(root.resolve(name), page, pages, text);
    }

    static List<Seen> topLevel() {
        return List.of(at("a.png", 0, 1, "a png"), at("b.JPG", 0, 1, "b jpeg"), at("c.tif", 0, 3, "c tiff 0"),
                at("c.tif", 1, 3, "c tiff 1"), at("c.tif", 2, 3, "c tiff 2"), at("d.pdf", 0, 2, "d pdf 0"),
                at("d.pdf", 1, 2, "d pdf 1"), at("e.gif", 0, 1, "e gif"), at("f.bmp", 0, 1, "f bmp"));
    }

    static Stream<Arguments> variants() {
        return Stream.of(
                Arguments.of("the default filter", (Consumer<DirectoryFetcher>) f -> f.setDirectory(root.toString()),
                        topLevel()),
                Arguments.of("a filter, letters of either case, without recursion",
                        (Consumer<DirectoryFetcher>) f -> f.setDirectory(root.toString(), "*.PNG; *.pdf"),
                        List.of(at("a.png", 0, 1, "a png"), at("d.pdf", 0, 2, "d pdf 0"), at("d.pdf", 1, 2, "d pdf 1"))),
                Arguments.of("a filter with recursion",
                        (Consumer<DirectoryFetcher>) f -> f.setDirectory(root.toString(), "*.png;*.pdf", true),
                        List.of(at("a.png", 0, 1, "a png"), at("d.pdf", 0, 2, "d pdf 0"), at("d.pdf", 1, 2, "d pdf 1"),
                                at("sub/g.png", 0, 1, "sub g png"))),
                Arguments.of("a page selection", (Consumer<DirectoryFetcher>) f -> {
                    f.setDirectory(root.toString(), DirectoryFetcher.DEFAULT_FILTER, true);
                    f.setPages(new int[] {2, 1, 7});
                }, List.of(at("c.tif", 1, 3, "c tiff 1"), at("c.tif", 2, 3, "c tiff 2"), at("d.pdf", 1, 2, "d pdf 1"))));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("variants")
    void everyFileAndPageGivesExactlyOneResultWithItsTextAndTag(String name, Consumer<DirectoryFetcher> setUp,
            List<Seen> expected) {
        try (OrvantaRouter router = new OrvantaRouter();
                DirectoryFetcher fetcher = new DirectoryFetcher();
                Recorder recorder = new Recorder()) {
            setUp.accept(fetcher);
            router.setInput(fetcher);
            assertSame(fetcher, router.getInput());
            router.addResultReceiver(recorder);

            assertEquals(0, router.startCapturing("", true).getErrorCode());

            List<Seen> sorted = new ArrayList<>(expected);
            Collections.sort(sorted);
            assertEquals(sorted, recorder.sorted());
        }
    }

    @Test
    void filesComeInPathOrderAndFoldersAmongThem() throws Exception {
        try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
            fetcher.setDirectory(root.toString(), DirectoryFetcher.DEFAULT_FILTER, true);
            List<String> order = new ArrayList<>();
            for (ImageData image : Waits.fetchAll(fetcher)) {
                Seen tag = seen(image.getImageTag(), "");
                order.add(root.relativize(Path.of(tag.path)) + "#" + tag.page);
            }
            assertEquals(List.of("a.png#0", "b.JPG#0", "c.tif#0", "c.tif#1", "c.tif#2", "d.pdf#0", "d.pdf#1",
                    "e.gif#0", "f.bmp#0", "sub/g.png#0"), order);
        }
    }

    @ParameterizedTest(name = "{0} dpi")
    @MethodSource("resolutions")
    void aPdfPageIsRenderedAtTheParametersResolution(int dpi) throws Exception {
        try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
            fetcher.setDirectory(root.toString(), "*.pdf");
            PDFReadingParameter parameter = new PDFReadingParameter();
            parameter.dpi = dpi;
            fetcher.setPDFReadingParameter(parameter);
            List<ImageData> pages = Waits.fetchAll(fetcher);
            assertEquals(2, pages.size());
            int side = (Fixtures.SIDE * dpi + 71) / 72;
            for (ImageData page : pages) {
                assertEquals(side, page.getWidth(), "width");
                assertEquals(side, page.getHeight(), "height");
            }
        }
    }

    static Stream<Integer> resolutions() {
        return Stream.of(72, 150, 300);
    }

    @Test
    void aFolderNamedOutsideTheBasicPlaneIsFound(@TempDir Path other) throws Exception {
        Path folder = other.resolve("cl\uD834\uDD1Eef \u00E9");
        Path file = Fixtures.file(folder, "\uD83D\uDE00.png", Fixtures.encoded("png", "outside the plane"));
        try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
            fetcher.setDirectory(folder.toString());
            List<ImageData> images = Waits.fetchAll(fetcher);
            assertEquals(1, images.size());
            assertEquals(file.toString(), seen(images.get(0).getImageTag(), "").path);
        }
    }

    @Test
    void aFileThatCannotBeReadIsReportedAndSkipped(@TempDir Path other) throws Exception {
        Fixtures.file(other, "1 broken.png", new byte[] {(byte) 0x89, 'P', 'N', 'G', 1, 2, 3});
        Fixtures.file(other, "2 fine.png", Fixtures.encoded("png", "fine"));
        List<String> errors = Collections.synchronizedList(new ArrayList<>());
        try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
            fetcher.setErrorListener((code, message) -> errors.add(code + " " + message));
            fetcher.setDirectory(other.toString());
            List<ImageData> images = Waits.fetchAll(fetcher);
            assertEquals(1, images.size());
            assertEquals(other.resolve("2 fine.png").toString(), seen(images.get(0).getImageTag(), "").path);
            assertEquals(1, errors.size(), errors.toString());
            assertTrue(errors.get(0).contains("1 broken.png"), errors.get(0));
        }
    }

    static Stream<Arguments> refusals() {
        PDFReadingParameter noDpi = new PDFReadingParameter();
        noDpi.dpi = 0;
        return Stream.of(
                Arguments.of("no such directory", (Consumer<DirectoryFetcher>) f ->
                        f.setDirectory(root.resolve("missing").toString()), UtilityException.class, -10005),
                Arguments.of("a file for a directory", (Consumer<DirectoryFetcher>) f ->
                        f.setDirectory(root.resolve("a.png").toString()), UtilityException.class, -10005),
                Arguments.of("a null directory", (Consumer<DirectoryFetcher>) f -> f.setDirectory(null),
                        UtilityException.class, -10002),
                Arguments.of("a null filter", (Consumer<DirectoryFetcher>) f -> f.setDirectory(root.toString(), null),
                        UtilityException.class, -10002),
                Arguments.of("a filter without a pattern", (Consumer<DirectoryFetcher>) f ->
                        f.setDirectory(root.toString(), " ; "), UtilityException.class, -10038),
                Arguments.of("a page below 0", (Consumer<DirectoryFetcher>) f -> f.setPages(new int[] {0, -1}),
                        UtilityException.class, -10038),
                Arguments.of("a dpi below 1", (Consumer<DirectoryFetcher>) f -> f.setPDFReadingParameter(noDpi),
                        UtilityException.class, -10038),
                Arguments.of("a null PDF parameter", (Consumer<DirectoryFetcher>) f -> f.setPDFReadingParameter(null),
                        NullPointerException.class, 0),
                Arguments.of("a directory holding U+0000", (Consumer<DirectoryFetcher>) f ->
                        f.setDirectory(root + "\u0000x"), IllegalArgumentException.class, 0));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void badArgumentsRaiseAndLeaveTheFetcherAsItWas(String name, Consumer<DirectoryFetcher> call,
            Class<? extends RuntimeException> raised, int code) throws Exception {
        try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
            fetcher.setDirectory(root.toString(), "a.png");
            RuntimeException thrown = assertThrows(raised, () -> call.accept(fetcher));
            if (thrown instanceof UtilityException) {
                assertEquals(code, ((UtilityException) thrown).getErrorCode());
            }
            if (thrown instanceof NullPointerException) {
                assertEquals("jPDFReadingParameter is null", thrown.getMessage());
            }
            assertEquals(1, Waits.fetchAll(fetcher).size());
        }
    }

    /** A subclass whose fetchImage the SDK must never call: the directory fetcher reads the files itself. */
    static class Counting extends DirectoryFetcher {
        final java.util.concurrent.atomic.AtomicInteger fetches = new java.util.concurrent.atomic.AtomicInteger();

        @Override
        protected ImageData fetchImage() {
            fetches.incrementAndGet();
            return null;
        }
    }

    @Test
    void theSdkReadsTheFilesWithoutAskingJavasFetchImage() throws Exception {
        try (Counting fetcher = new Counting()) {
            fetcher.setDirectory(root.toString());
            assertEquals(topLevel().size(), Waits.fetchAll(fetcher).size());
            assertEquals(0, fetcher.fetches.get());
        }
    }

    @Test
    void closingTheFetcherWhileTheRouterCapturesFromItEndsCleanly() throws Exception {
        try (OrvantaRouter router = new OrvantaRouter(); Recorder recorder = new Recorder()) {
            DirectoryFetcher fetcher = new DirectoryFetcher();
            fetcher.setDirectory(root.toString(), DirectoryFetcher.DEFAULT_FILTER, true);
            router.setInput(fetcher);
            router.addResultReceiver(recorder);
            router.startCapturing();
            Waits.eventually(() -> !recorder.results.isEmpty());

            fetcher.close();
            assertEquals(null, router.getInput());
            router.stopCapturing();
            assertTrue(recorder.results.size() <= topLevel().size() + 1);
        }
    }

    @Test
    void aClosedFetcherRaisesAndClosesTwice() {
        DirectoryFetcher fetcher = new DirectoryFetcher();
        fetcher.close();
        fetcher.close();
        List<Executable> calls = List.of(() -> fetcher.setDirectory(root.toString()), () -> fetcher.setPages(null),
                fetcher::startFetching, fetcher::hasNextImageToFetch, () -> fetcher.setImageFetchInterval(1));
        for (Executable call : calls) {
            NullPointerException thrown = assertThrows(NullPointerException.class, call);
            assertEquals("instance is null", thrown.getMessage());
        }
        assertTrue(fetcher.isClosed());
    }
}
