package com.zembrix.fetchers;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.PDFReadingParameter;
import com.zembrix.fetchers.Fixtures.Recorder;
import com.zembrix.fetchers.Fixtures.Seen;
import com.zembrix.pul.CaptureState;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.FileFetcher;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.concurrent.CountDownLatch;
import java.util.function.BiConsumer;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * A fetcher's error listener may call any method of its fetcher, read directly or by a router: every
 * case ends, a router's {@code stopCapturing(true, true)} returns, and each failure is told once, in
 * the order read, while the pages that the call leaves to read are handed out.
 */
class ErrorListenerCallsTest {
    // Far beyond what a case takes: a fetcher that waits for its own listener fails here.
    private static final Duration WATCHDOG = Duration.ofSeconds(30);

    @TempDir
    static Path root;
    // Five pages; pages 1, 3 and 4 no reader decodes.
    static Path document;
    // Five files; the first, third and fourth no reader decodes.
    static Path folder;
    // A folder of one file of one page, and that file: what a listener may switch to.
    static Path otherFolder;
    static Path other;

    private long adapters;

    @BeforeAll
    static void makeTheFiles() {
        document = Fixtures.file(root, "document.tif",
                Fixtures.tiffWithUndecodablePages(Set.of(1, 3, 4), "p0", "p1", "p2", "p3", "p4"));
        folder = root.resolve("folder");
        byte[] truncated = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
        Fixtures.file(folder, "1 bad.png", truncated);
        Fixtures.file(folder, "2 good.png", Fixtures.encoded("png", "2 good"));
        Fixtures.file(folder, "3 bad.png", truncated);
        Fixtures.file(folder, "4 bad.png", truncated);
        Fixtures.file(folder, "5 good.png", Fixtures.encoded("png", "5 good"));
        otherFolder = root.resolve("other");
        other = Fixtures.file(otherFolder, "other.png", Fixtures.encoded("png", "other"));
    }

    @BeforeEach
    void count() throws InterruptedException {
        adapters = Waits.quiet(RouterControl::liveImageSourceAdapters);
    }

    @AfterEach
    void nothingIsLeftAlive() throws InterruptedException {
        // A fetcher closed by its listener goes once the callback has returned.
        Waits.collectUntil(() -> RouterControl.liveImageSourceAdapters() == adapters);
        assertEquals(adapters, RouterControl.liveImageSourceAdapters(), "adapters");
    }

    enum Kind { FILE, DIRECTORY }

    enum Road { DIRECTLY, THROUGH_A_ROUTER }

    /**
     * What a listener does at its first report (or at every one), and what is then told and handed
     * out: reports as the page (1 from the first) or file they name, pages as "file#page" sorted,
     * those the listener takes included. {@code stops}: the call stops fetching, and the test starts
     * it again once the listener has called.
     */
    record Call(Kind kind, String name, BiConsumer<ImageSourceAdapter, List<String>> act, boolean everyReport,
            boolean stops, List<String> reports, List<String> pages, List<String> pagesByARouter) {
        Call atEveryReport() {
            return new Call(kind, name, act, true, stops, reports, pages, pagesByARouter);
        }

        Call stopping() {
            return new Call(kind, name, act, everyReport, true, reports, pages, pagesByARouter);
        }

        Call byARouter(List<String> handed) {
            return new Call(kind, name, act, everyReport, stops, reports, pages, handed);
        }

        List<String> pages(Road road) {
            return road == Road.THROUGH_A_ROUTER ? pagesByARouter : pages;
        }

        @Override
        public String toString() {
            return (kind == Kind.FILE ? "file fetcher, " : "directory fetcher, ") + name
                    + (everyReport ? " at every report" : "");
        }
    }

    static Call file(String name, Consumer<FileFetcher> call, List<String> reports, List<String> pages) {
        return new Call(Kind.FILE, name, (fetcher, taken) -> call.accept((FileFetcher) fetcher), false, false,
                reports, pages, pages);
    }

    static Call directory(String name, Consumer<DirectoryFetcher> call, List<String> reports, List<String> pages) {
        return new Call(Kind.DIRECTORY, name, (fetcher, taken) -> call.accept((DirectoryFetcher) fetcher), false,
                false, reports, pages, pages);
    }

    // The listener takes the next image, if any.
    static Call getImage(Kind kind, List<String> reports, List<String> pages) {
        return new Call(kind, "getImage", (fetcher, taken) -> {
            ImageData image = fetcher.getImage();
            if (image != null) {
                taken.add(at(image));
                ((ImageDataForNative) image).close();
            }
        }, false, false, reports, pages, pages);
    }

    static List<Call> calls() {
        List<String> fileReports = List.of("page 2", "page 4", "page 5");
        List<String> filePages = List.of("document.tif#0", "document.tif#2");
        List<String> folderReports = List.of("1 bad.png", "3 bad.png", "4 bad.png");
        List<String> folderPages = List.of("folder/2 good.png#0", "folder/5 good.png#0");
        List<String> firstAndOther = List.of("document.tif#0", "other/other.png#0");
        List<String> firstAndUntagged = List.of("-#0", "document.tif#0");
        PDFReadingParameter parameter = new PDFReadingParameter();
        parameter.dpi = 150;
        List<Call> calls = new ArrayList<>();
        calls.add(getImage(Kind.FILE, fileReports, filePages));
        calls.add(getImage(Kind.FILE, fileReports, filePages).atEveryReport());
        calls.add(file("hasNextImageToFetch", f -> assertTrue(f.hasNextImageToFetch()), fileReports, filePages));
        calls.add(file("setFile of a path", f -> f.setFile(other.toString()), List.of("page 2"), firstAndOther));
        calls.add(file("setFile of bytes", f -> f.setFile(Fixtures.encoded("png", "other")), List.of("page 2"),
                firstAndUntagged));
        calls.add(file("setFile of an image", f -> f.setFile(Fixtures.image("other")), List.of("page 2"),
                firstAndUntagged));
        calls.add(file("setPages", f -> f.setPages(new int[] {4, 0}), List.of("page 2", "page 5"),
                List.of("document.tif#0")));
        calls.add(file("setPDFReadingParameter", f -> f.setPDFReadingParameter(parameter), fileReports, filePages));
        calls.add(file("startFetching", FileFetcher::startFetching, fileReports, filePages));
        calls.add(file("stopFetching", FileFetcher::stopFetching, fileReports, filePages));
        // Read directly, the call that the listener runs in hands out its page still; a router stops
        // taking pages of a closed input.
        calls.add(file("close", FileFetcher::close, List.of("page 2"), filePages).byARouter(List.of("document.tif#0")));

        calls.add(getImage(Kind.DIRECTORY, folderReports, folderPages));
        calls.add(getImage(Kind.DIRECTORY, folderReports, folderPages).atEveryReport());
        calls.add(directory("hasNextImageToFetch", f -> assertTrue(f.hasNextImageToFetch()), folderReports,
                folderPages));
        List<String> otherPage = List.of("other/other.png#0");
        calls.add(directory("setDirectory", f -> f.setDirectory(otherFolder.toString()), List.of("1 bad.png"),
                otherPage));
        calls.add(directory("setDirectory with a filter", f -> f.setDirectory(otherFolder.toString(), "*.png"),
                List.of("1 bad.png"), otherPage));
        calls.add(directory("setDirectory with recursion",
                f -> f.setDirectory(otherFolder.toString(), "*.png", true), List.of("1 bad.png"), otherPage));
        // Files of one page have no page 1 to read, nor to fail.
        calls.add(directory("setPages", f -> f.setPages(new int[] {1}), List.of("1 bad.png"), List.of()));
        calls.add(directory("setPDFReadingParameter", f -> f.setPDFReadingParameter(parameter), folderReports,
                folderPages));
        calls.add(directory("setImageFetchInterval", f -> f.setImageFetchInterval(1), folderReports, folderPages));
        calls.add(directory("startFetching", DirectoryFetcher::startFetching, folderReports, folderPages));
        calls.add(directory("stopFetching", DirectoryFetcher::stopFetching, folderReports, folderPages).stopping());
        calls.add(directory("close", DirectoryFetcher::close, List.of("1 bad.png"), List.of()));
        return calls;
    }

    static Stream<Arguments> cases() {
        Stream.Builder<Arguments> cases = Stream.builder();
        for (Call call : calls()) {
            for (Road road : Road.values()) {
                cases.add(Arguments.of(call, road));
            }
        }
        return cases.build();
    }

    static String at(String path, int page) {
        return (path == null ? "-" : root.relativize(Path.of(path)).toString()) + "#" + page;
    }

    static String at(ImageData image) {
        FileImageTag tag = (FileImageTag) image.getImageTag();
        return at(tag.filePath, tag.pageNumber);
    }

    /** The listener under test: records each report, and makes its call at the first or at each. */
    static final class Listening {
        final Call call;
        final ImageSourceAdapter fetcher;
        final List<String> reports = Collections.synchronizedList(new ArrayList<>());
        final List<String> taken = Collections.synchronizedList(new ArrayList<>());
        final CountDownLatch called = new CountDownLatch(1);
        volatile Throwable failure;

        Listening(Call call, ImageSourceAdapter fetcher) {
            this.call = call;
            this.fetcher = fetcher;
            fetcher.setErrorListener(this::heard);
        }

        void heard(int code, String message) {
            reports.add(nameIn(message));
            try {
                assertNotEquals(0, code, message);
                if (called.getCount() != 0 || call.everyReport()) {
                    call.act().accept(fetcher, taken);
                }
            } catch (Throwable e) {
                failure = e;
            } finally {
                called.countDown();
            }
        }

        // The page ("page 2 " names the second) or file that a report names; else the report.
        String nameIn(String message) {
            List<String> names = call.kind() == Kind.FILE ? List.of("page 1 ", "page 2 ", "page 3 ", "page 4 ", "page 5 ")
                    : List.of("1 bad.png", "2 good.png", "3 bad.png", "4 bad.png", "5 good.png");
            return names.stream().filter(message::contains).map(String::trim).findFirst().orElse(message);
        }
    }

    @ParameterizedTest(name = "{0}, {1}")
    @MethodSource("cases")
    void theListenerMayCallItsFetcher(Call call, Road road) {
        assertTimeoutPreemptively(WATCHDOG, () -> {
            ImageSourceAdapter fetcher = open(call.kind());
            Listening listening = new Listening(call, fetcher);
            List<String> pages = new ArrayList<>();
            try {
                if (road == Road.DIRECTLY) {
                    readDirectly(call, fetcher, listening, pages);
                } else {
                    readByARouter(call, fetcher, listening, pages);
                }
            } finally {
                fetcher.close();
            }
            if (listening.failure != null) {
                throw listening.failure;
            }
            assertEquals(call.reports(), listening.reports, "reports");
            pages.addAll(listening.taken);
            Collections.sort(pages);
            assertEquals(call.pages(road), pages, "pages");
        });
    }

    static ImageSourceAdapter open(Kind kind) {
        if (kind == Kind.FILE) {
            FileFetcher fetcher = new FileFetcher();
            fetcher.setFile(document.toString());
            return fetcher;
        }
        DirectoryFetcher fetcher = new DirectoryFetcher();
        fetcher.setDirectory(folder.toString());
        return fetcher;
    }

    // Takes pages until none is left, or the fetcher is closed.
    static void readDirectly(Call call, ImageSourceAdapter fetcher, Listening listening, List<String> pages)
            throws InterruptedException {
        if (call.kind() == Kind.DIRECTORY) {
            fetcher.startFetching();
        }
        boolean restarted = false;
        while (!fetcher.isClosed()) {
            ImageData image = fetcher.getImage();
            if (image != null) {
                pages.add(at(image));
                ((ImageDataForNative) image).close();
                continue;
            }
            if (fetcher.isClosed() || (!fetcher.hasNextImageToFetch() && fetcher.isBufferEmpty())) {
                break;
            }
            if (call.stops() && !restarted && listening.called.getCount() == 0) {
                fetcher.startFetching();
                restarted = true;
            }
            Thread.sleep(1);
        }
    }

    // Captures until the router's input is exhausted or taken away; the stop that waits for every
    // thread then returns.
    static void readByARouter(Call call, ImageSourceAdapter fetcher, Listening listening, List<String> pages)
            throws InterruptedException {
        try (OrvantaRouter router = new OrvantaRouter(); Recorder recorder = new Recorder()) {
            router.setInput(fetcher);
            router.addResultReceiver(recorder);
            CountDownLatch stopped = new CountDownLatch(1);
            router.addCaptureStateListener(state -> {
                if (state == CaptureState.CSS_STOPPED) {
                    stopped.countDown();
                }
            });
            assertEquals(0, router.startCapturing("", false).getErrorCode());
            if (call.stops()) {
                listening.called.await();
                fetcher.startFetching();
            }
            stopped.await();
            router.stopCapturing(true, true);
            for (Seen seen : recorder.sorted()) {
                pages.add(at(seen.path, seen.page));
            }
        }
    }
}
