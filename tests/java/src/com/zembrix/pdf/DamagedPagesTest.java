package com.zembrix.pdf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.Waits;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.FileFetcher;
import com.zembrix.utility.ImageIO;
import com.zembrix.utility.UtilityException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * PDF documents of a Code 128 a page, cut short or holding a cut image, read along each road that
 * reads a PDF: every page that is not whole is an error naming the page, and every whole page is
 * read with its barcode.
 */
class DamagedPagesTest {
    private static final int READ_FAILED = ErrorCode.EC_IMAGE_READ_FAILED;

    @TempDir
    static Path root;
    static OrvantaRouter router;
    static int documents;

    @BeforeAll
    static void makeRouter() {
        router = new OrvantaRouter();
    }

    @AfterAll
    static void closeRouter() {
        router.close();
    }

    /** A road that reads a PDF: the outcome of each page it reads, by page number from 1. */
    enum Road {
        CAPTURE_FILE(true), CAPTURE_BYTES(true), IMAGE_IO_FILE(true), IMAGE_IO_BYTES(true),
        CAPTURE_MULTI_PAGES_FILE(false), CAPTURE_MULTI_PAGES_BYTES(false), FILE_FETCHER(false),
        FILE_FETCHER_ROUTER(false), DIRECTORY_FETCHER(false), DIRECTORY_FETCHER_ROUTER(false);

        /** Whether it reads the first page only. */
        final boolean firstPage;

        Road(boolean firstPage) {
            this.firstPage = firstPage;
        }

        Map<Integer, String> read(byte[] document) throws Exception {
            Path directory = Files.createDirectory(root.resolve("document " + ++documents));
            Path path = Files.write(directory.resolve("pages.pdf"), document);
            Map<Integer, String> pages = new TreeMap<>();
            switch (this) {
            case CAPTURE_FILE:
                try (CapturedResult result = router.capture(path.toString())) {
                    pages.put(1, Outcomes.of(result));
                }
                break;
            case CAPTURE_BYTES:
                try (CapturedResult result = router.capture(document)) {
                    pages.put(1, Outcomes.of(result));
                }
                break;
            case IMAGE_IO_FILE:
            case IMAGE_IO_BYTES:
                try (ImageIO io = new ImageIO()) {
                    ImageData read = this == IMAGE_IO_FILE ? io.readFromFile(path.toString())
                            : io.readFromMemory(document);
                    try (ImageDataForNative image = (ImageDataForNative) read;
                            CapturedResult result = router.capture(image)) {
                        pages.put(1, Outcomes.of(result));
                    }
                } catch (UtilityException e) {
                    pages.put(1, Outcomes.error(e.getErrorCode(), e.getMessage()));
                }
                break;
            case CAPTURE_MULTI_PAGES_FILE:
            case CAPTURE_MULTI_PAGES_BYTES:
                CapturedResult[] results = this == CAPTURE_MULTI_PAGES_FILE
                        ? router.captureMultiPages(path.toString()) : router.captureMultiPages(document);
                for (int index = 0; index < results.length; index++) {
                    try (CapturedResult result = results[index]) {
                        pages.put(index + 1, Outcomes.of(result));
                    }
                }
                break;
            case FILE_FETCHER:
                try (FileFetcher fetcher = new FileFetcher()) {
                    fetcher.setErrorListener((code, message) -> report(pages, code, message));
                    fetcher.setFile(path.toString());
                    for (ImageData image = fetcher.getImage(); image != null; image = fetcher.getImage()) {
                        captured(pages, image);
                    }
                }
                break;
            case DIRECTORY_FETCHER:
                try (DirectoryFetcher fetcher = new DirectoryFetcher()) {
                    fetcher.setErrorListener((code, message) -> report(pages, code, withoutPath(path, message)));
                    fetcher.setDirectory(directory.toString(), "*.pdf");
                    List<ImageData> images = Waits.fetchAll(fetcher);
                    for (ImageData image : images) {
                        captured(pages, image);
                    }
                }
                break;
            default:
                try (OrvantaRouter reader = new OrvantaRouter();
                        FileFetcher file = new FileFetcher();
                        DirectoryFetcher folder = new DirectoryFetcher();
                        CapturedResultReceiver receiver = new CapturedResultReceiver() {
                            @Override
                            public void onCapturedResultReceived(CapturedResult result) {
                                try (result) {
                                    FileImageTag tag = (FileImageTag) result.getOriginalImageTag();
                                    put(pages, tag.pageNumber + 1, Outcomes.of(result));
                                }
                            }
                        }) {
                    if (this == FILE_FETCHER_ROUTER) {
                        file.setErrorListener((code, message) -> report(pages, code, message));
                        file.setFile(document);
                        reader.setInput(file);
                    } else {
                        folder.setErrorListener((code, message) -> report(pages, code, withoutPath(path, message)));
                        folder.setDirectory(directory.toString(), "*.pdf");
                        reader.setInput(folder);
                    }
                    reader.addResultReceiver(receiver);
                    assertEquals(0, reader.startCapturing("", true).getErrorCode());
                }
                break;
            }
            return pages;
        }
    }

    private static final Pattern PAGE = Pattern.compile("^Failed to read page (\\d+) of ");

    // A directory fetcher's report names the file first; another report is kept whole.
    static String withoutPath(Path file, String message) {
        String named = file + ": ";
        return message.startsWith(named) ? message.substring(named.length()) : "NOT NAMING THE FILE: " + message;
    }

    // An error the fetchers report: under the page its message names, else under page 0.
    static void report(Map<Integer, String> pages, int code, String message) {
        Matcher page = PAGE.matcher(message);
        put(pages, page.find() ? Integer.parseInt(page.group(1)) : 0, Outcomes.error(code, message));
    }

    static void put(Map<Integer, String> pages, int page, String outcome) {
        synchronized (pages) {
            // A page told twice shows both.
            pages.merge(page, outcome, (before, now) -> before + " AND " + now);
        }
    }

    static void captured(Map<Integer, String> pages, ImageData image) {
        try (ImageDataForNative page = (ImageDataForNative) image; CapturedResult result = router.capture(page)) {
            put(pages, ((FileImageTag) page.getImageTag()).pageNumber + 1, Outcomes.of(result));
        }
    }

    /** What page N must read as. */
    enum Expected {
        WHOLE, MISSING, DAMAGED;

        String pattern(Road road, int page) {
            if (this != WHOLE && (road == Road.IMAGE_IO_FILE || road == Road.IMAGE_IO_BYTES)) {
                // ImageIO tells the code alone: its exception holds the code's own text.
                return Pattern.quote(Outcomes.error(READ_FAILED, "Failed to read the image."));
            }
            String failed =
                    Pattern.quote(Outcomes.error(READ_FAILED, "Failed to read page " + page + " of the PDF document: "));
            switch (this) {
            case WHOLE:
                return Pattern.quote("page " + page);
            case MISSING:
                return failed + Pattern.quote("the page is missing from the document.");
            default:
                return failed + "the page is damaged\\b.*";
            }
        }
    }

    static void assertPages(Road road, Map<Integer, Expected> expected, Map<Integer, String> pages) {
        Map<Integer, Expected> judged = new TreeMap<>(expected);
        if (road.firstPage) {
            judged.keySet().retainAll(List.of(1));
        }
        List<String> wrong = new ArrayList<>();
        for (Map.Entry<Integer, Expected> page : judged.entrySet()) {
            String read = pages.get(page.getKey());
            if (read == null || !read.matches(page.getValue().pattern(road, page.getKey()))) {
                wrong.add("page " + page.getKey() + " " + page.getValue() + ": " + read);
            }
        }
        assertTrue(wrong.isEmpty() && judged.keySet().equals(pages.keySet()),
                "read " + pages + ", expected " + judged + "; wrong: " + wrong);
    }

    // --- documents cut short ---

    private static final double[] CUTS = {0.2, 0.45, 0.7, 0.9};

    /**
     * Documents of 2 to 6 pages, cut at each share of their length; pages drawn as images and as
     * bars in turn, their images stored raw, deflated or as JPEG, the page object before or after
     * what it draws. Each document is read along a road that reads every page and one that reads
     * the first.
     */
    static Stream<Arguments> cutDocuments() {
        List<Arguments> cases = new ArrayList<>();
        Road[] all = Road.values();
        Road[] first = Stream.of(all).filter(road -> road.firstPage).toArray(Road[]::new);
        Road[] every = Stream.of(all).filter(road -> !road.firstPage).toArray(Road[]::new);
        int index = 0;
        for (int count = 2; count <= 6; count++) {
            for (double cut : CUTS) {
                List<Pdf.Drawing> drawings = new ArrayList<>();
                for (int page = 0; page < count; page++) {
                    drawings.add(Pdf.Drawing.values()[(page + index) % 2]);
                }
                Pdf.Encoding encoding = Pdf.Encoding.values()[index % 3];
                boolean pageFirst = index % 2 == 0;
                for (Road road : new Road[] {every[index % every.length], first[index % first.length]}) {
                    cases.add(Arguments.of(count, cut, drawings, encoding, pageFirst, road));
                }
                index++;
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0} pages cut at {1}, {2}, {3}, page object first {4}, through {5}")
    @MethodSource("cutDocuments")
    void everyPageThatIsNotWholeIsAnErrorNamingIt(int count, double cut, List<Pdf.Drawing> drawings,
            Pdf.Encoding encoding, boolean pageFirst, Road road) throws Exception {
        List<List<Integer>> objects = new ArrayList<>();
        Pdf.Written whole = Pdf.codes(drawings, encoding, pageFirst, objects);
        int length = whole.snap((int) (whole.bytes.length * cut));
        Map<Integer, Expected> expected = new TreeMap<>();
        for (int page = 1; page <= count; page++) {
            List<Integer> own = objects.get(page - 1);
            if (own.stream().allMatch(number -> whole.spans.get(number)[3] <= length)) {
                expected.put(page, Expected.WHOLE);
            } else if (whole.spans.get(own.get(0))[3] > length) {
                // Its page object is not there: a page object is no stream, so it is there whole or not at all.
                expected.put(page, Expected.MISSING);
            } else {
                expected.put(page, Expected.DAMAGED);
            }
        }
        assertPages(road, expected, road.read(whole.cut(length)));
    }

    /** Whole, the documents read with every page's barcode along every road: the cuts alone fail them. */
    @ParameterizedTest(name = "through {0}")
    @MethodSource("roads")
    void wholeDocumentsReadEveryPage(Road road) throws Exception {
        List<Pdf.Drawing> drawings = List.of(Pdf.Drawing.IMAGE, Pdf.Drawing.BARS, Pdf.Drawing.IMAGE);
        for (Pdf.Encoding encoding : Pdf.Encoding.values()) {
            Map<Integer, Expected> expected = Map.of(1, Expected.WHOLE, 2, Expected.WHOLE, 3, Expected.WHOLE);
            assertPages(road, expected,
                    road.read(Pdf.codes(drawings, encoding, encoding.ordinal() % 2 == 0, new ArrayList<>()).bytes));
        }
    }

    static Stream<Road> roads() {
        return Stream.of(Road.values());
    }

    // --- an image stream cut short inside a whole document ---

    private static final double[] KEPT = {0.1, 0.5, 0.9};

    /** One page whose image is stored raw, deflated or as JPEG, its stream holding a share of it. */
    static Stream<Arguments> cutImages() {
        List<Arguments> cases = new ArrayList<>();
        Road[] roads = Road.values();
        int index = 0;
        for (Pdf.Encoding encoding : Pdf.Encoding.values()) {
            for (double kept : KEPT) {
                cases.add(Arguments.of(encoding, kept, roads[index++ % roads.length]));
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0} image, {1} of it kept, through {2}")
    @MethodSource("cutImages")
    void aPageWhoseImageIsCutIsDamaged(Pdf.Encoding encoding, double kept, Road road) throws Exception {
        assertPages(road, Map.of(1, Expected.DAMAGED), road.read(Pdf.onePageOfCutImage(encoding, kept).bytes));
    }

    @ParameterizedTest(name = "{0} image")
    @MethodSource("encodings")
    void theSamePageWithItsImageWholeReads(Pdf.Encoding encoding) throws Exception {
        for (Road road : new Road[] {Road.CAPTURE_BYTES, Road.FILE_FETCHER}) {
            assertPages(road, Map.of(1, Expected.WHOLE), road.read(Pdf.onePageOfCutImage(encoding, 1.0).bytes));
        }
    }

    static Stream<Pdf.Encoding> encodings() {
        return Stream.of(Pdf.Encoding.values());
    }
}
