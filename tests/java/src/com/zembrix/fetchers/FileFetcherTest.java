package com.zembrix.fetchers;

import static com.zembrix.fetchers.Fixtures.seen;
import static com.zembrix.fetchers.Fixtures.texts;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.PDFReadingParameter;
import com.zembrix.fetchers.Fixtures.Recorder;
import com.zembrix.fetchers.Fixtures.Seen;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.utility.FileFetcher;
import com.zembrix.utility.UtilityException;
import java.nio.file.Path;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** One file, given as a path, as bytes or as an image, fed to a router page by page by the file fetcher. */
class FileFetcherTest {
    @TempDir
    static Path root;
    static Path tiff;
    static Path pdf;
    static Path unicode;

    private long results;
    private long adapters;

    @BeforeAll
    static void makeTheFiles() {
        tiff = Fixtures.file(root, "three.tif", Fixtures.tiff("tiff 0", "tiff 1", "tiff 2"));
        pdf = Fixtures.file(root, "two.pdf", Fixtures.pdf(Fixtures.SIDE, "pdf 0", "pdf 1"));
        unicode = Fixtures.file(root, "\uD834\uDD1E/\uD83D\uDE00 \u00E9.gif", Fixtures.encoded("gif", "gif"));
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

    static Stream<Arguments> inputs() {
        ImageData plain = Fixtures.image("an image");
        ImageData tagged = new ImageData(plain.getBytes(), plain.getWidth(), plain.getHeight(), plain.getStride(),
                plain.getImagePixelFormat(), 0, new FileImageTag("/somewhere/scan.png", 4, 9));
        return Stream.of(
                Arguments.of("a path", (Consumer<FileFetcher>) f -> f.setFile(tiff.toString()),
                        List.of(seen(tiff, 0, 3, "tiff 0"), seen(tiff, 1, 3, "tiff 1"), seen(tiff, 2, 3, "tiff 2"))),
                Arguments.of("a path outside the basic plane", (Consumer<FileFetcher>) f -> f.setFile(unicode.toString()),
                        List.of(seen(unicode, 0, 1, "gif"))),
                Arguments.of("a path and a page selection", (Consumer<FileFetcher>) f -> {
                    f.setFile(tiff.toString());
                    f.setPages(new int[] {2, 0});
                }, List.of(seen(tiff, 0, 3, "tiff 0"), seen(tiff, 2, 3, "tiff 2"))),
                Arguments.of("bytes", (Consumer<FileFetcher>) f -> f.setFile(Fixtures.pdf(Fixtures.SIDE, "pdf 0", "pdf 1")),
                        List.of(seen(null, 0, 2, "pdf 0"), seen(null, 1, 2, "pdf 1"))),
                Arguments.of("an image", (Consumer<FileFetcher>) f -> f.setFile(Fixtures.image("an image")),
                        List.of(seen(null, 0, 1, "an image"))),
                Arguments.of("an image with a file tag", (Consumer<FileFetcher>) f -> f.setFile(tagged),
                        List.of(new Seen("/somewhere/scan.png", 0, 1, "an image"))));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("inputs")
    void everyPageGivesOneResultWithItsTextAndTag(String name, Consumer<FileFetcher> setUp, List<Seen> expected) {
        try (OrvantaRouter router = new OrvantaRouter();
                FileFetcher fetcher = new FileFetcher();
                Recorder recorder = new Recorder()) {
            setUp.accept(fetcher);
            router.setInput(fetcher);
            router.addResultReceiver(recorder);

            assertEquals(0, router.startCapturing("", true).getErrorCode());

            assertEquals(expected, recorder.sorted());
            assertFalse(fetcher.hasNextImageToFetch());
        }
    }

    @Test
    void theImageIsCopiedWhenItIsSet() {
        ImageData image = Fixtures.image("before");
        try (FileFetcher fetcher = new FileFetcher()) {
            fetcher.setFile(image);
            System.arraycopy(Fixtures.image("after").getBytes(), 0, image.getBytes(), 0, image.getBytes().length);
            try (OrvantaRouter router = new OrvantaRouter(); CapturedResult result = router.capture(fetcher.getImage())) {
                assertEquals(List.of("before"), texts(result));
            }
            assertNull(fetcher.getImage());
        }
    }

    @ParameterizedTest(name = "{0} dpi")
    @MethodSource("resolutions")
    void aPdfPageFollowsTheResolutionGivenAtConstructionOrLater(int dpi, boolean atConstruction) {
        PDFReadingParameter parameter = new PDFReadingParameter();
        parameter.dpi = dpi;
        try (FileFetcher fetcher = atConstruction ? new FileFetcher(parameter) : new FileFetcher()) {
            if (!atConstruction) {
                fetcher.setPDFReadingParameter(parameter);
            }
            fetcher.setFile(pdf.toString());
            int side = (Fixtures.SIDE * dpi + 71) / 72;
            for (int page = 0; page < 2; page++) {
                ImageData image = fetcher.getImage();
                assertEquals(side, image.getWidth());
                assertEquals(side, image.getHeight());
                assertEquals(new FileImageTag(pdf.toString(), page, 2), image.getImageTag());
            }
            assertNull(fetcher.getImage());
        }
    }

    static Stream<Arguments> resolutions() {
        return Stream.of(Arguments.of(72, true), Arguments.of(144, false), Arguments.of(300, false));
    }

    @Test
    void withoutAParameterPdfPagesAreReadAt300Dpi() {
        try (FileFetcher fetcher = new FileFetcher(null)) {
            fetcher.setFile(pdf.toString());
            assertEquals(Fixtures.SIDE * 300 / 72, fetcher.getImage().getWidth());
        }
    }

    static Stream<Arguments> refusals() {
        PDFReadingParameter noDpi = new PDFReadingParameter();
        noDpi.dpi = -3;
        return Stream.of(
                Arguments.of("a missing file", (Consumer<FileFetcher>) f -> f.setFile(root.resolve("none.png").toString()),
                        UtilityException.class, -10005, false),
                Arguments.of("a directory", (Consumer<FileFetcher>) f -> f.setFile(root.toString()),
                        UtilityException.class, -10006, false),
                Arguments.of("bytes of no image", (Consumer<FileFetcher>) f -> f.setFile(new byte[] {1, 2, 3}),
                        UtilityException.class, -10006, false),
                Arguments.of("null bytes", (Consumer<FileFetcher>) f -> f.setFile((byte[]) null),
                        UtilityException.class, -10002, false),
                Arguments.of("a null path", (Consumer<FileFetcher>) f -> f.setFile((String) null),
                        UtilityException.class, -10002, false),
                Arguments.of("a null image", (Consumer<FileFetcher>) f -> f.setFile((ImageData) null),
                        UtilityException.class, -10002, false),
                Arguments.of("a dpi below 1", (Consumer<FileFetcher>) f -> f.setPDFReadingParameter(noDpi),
                        UtilityException.class, -10038, true),
                Arguments.of("a null PDF parameter", (Consumer<FileFetcher>) f -> f.setPDFReadingParameter(null),
                        NullPointerException.class, 0, true));
    }

    // A failed setFile leaves the fetcher holding no file, whatever it held; a refused parameter
    // leaves the file as it was.
    @ParameterizedTest(name = "{0}")
    @MethodSource("refusals")
    void badInputRaises(String name, Consumer<FileFetcher> call, Class<? extends RuntimeException> raised, int code,
            boolean keepsTheFile) {
        try (FileFetcher fetcher = new FileFetcher()) {
            fetcher.setFile(tiff.toString());
            RuntimeException thrown = assertThrows(raised, () -> call.accept(fetcher));
            if (thrown instanceof UtilityException) {
                assertEquals(code, ((UtilityException) thrown).getErrorCode());
            } else {
                assertEquals("jPDFReadingParameter is null", thrown.getMessage());
            }
            assertEquals(keepsTheFile, fetcher.hasNextImageToFetch());
            if (!keepsTheFile) {
                assertNull(fetcher.getImage());
            }
        }
    }

    @Test
    void theRouterCapturesPdfAndGifFilesToo() {
        try (OrvantaRouter router = new OrvantaRouter()) {
            CapturedResult[] pages = router.captureMultiPages(pdf.toString());
            try {
                assertEquals(2, pages.length);
                for (int page = 0; page < 2; page++) {
                    assertEquals(List.of("pdf " + page), texts(pages[page]));
                    assertEquals(new FileImageTag(pdf.toString(), page, 2), pages[page].getOriginalImageTag());
                }
            } finally {
                for (CapturedResult result : pages) {
                    result.close();
                }
            }
            try (CapturedResult gif = router.capture(unicode.toString())) {
                assertEquals(List.of("gif"), texts(gif));
            }
        }
    }
}
