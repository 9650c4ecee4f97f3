package com.zembrix.fetchers;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.fetchers.Fixtures.Recorder;
import com.zembrix.fetchers.Fixtures.Seen;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.FileFetcher;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * A page that a fetcher hands out belongs to whoever took it: however many pages a program keeps,
 * or forgets to close without the garbage collector ever running, the fetcher hands out every page
 * it has. The pages are large (an A4 page at 300 dpi takes 26 MB, a page of the wide TIFF 128 MiB),
 * so that what the program keeps is many times what a fetcher reads ahead.
 */
class PagesTakenTest {
    // A watchdog, far beyond what any case takes: a fetcher that stops for ever fails here.
    private static final long WATCHDOG_NANOS = 120_000_000_000L;
    private static final int A4_PAGES = 40;
    private static final int WIDE_PAGES = 3;
    // 6700 pixels a side in RGB: 128.4 MiB a page, more than a fetcher reads ahead, so that one page
    // kept leaves no room beside it for another in a budget of the pages on their way.
    private static final int WIDE_SIDE = 6700;

    @TempDir
    static Path root;
    static Path a4Document;
    static Path a4Folder;
    static Path wideDocument;
    static Path wideFolder;

    private long images;
    private long adapters;

    @BeforeAll
    static void makeTheDocuments() {
        byte[] page = Fixtures.blankPdf(1, 595, 842);
        a4Document = Fixtures.file(root, "a4.pdf", Fixtures.blankPdf(A4_PAGES, 595, 842));
        a4Folder = root.resolve("a4 pages");
        for (int index = 0; index < A4_PAGES; index++) {
            Fixtures.file(a4Folder, String.format("page %02d.pdf", index), page);
        }
        wideFolder = root.resolve("wide");
        wideDocument = Fixtures.file(wideFolder, "wide.tif", Fixtures.wideTiff(WIDE_PAGES, WIDE_SIDE));
    }

    @BeforeEach
    void count() throws InterruptedException {
        images = Waits.quiet(RouterControl::liveImages);
        adapters = RouterControl.liveImageSourceAdapters();
    }

    @AfterEach
    void everyPageGoesOnceForgotten() throws InterruptedException {
        Waits.collectUntil(() -> RouterControl.liveImages() <= images);
        assertTrue(RouterControl.liveImages() <= images, "images still alive");
        assertEquals(adapters, RouterControl.liveImageSourceAdapters(), "adapters");
    }

    /** A fetcher over some pages, ready to hand them out, and the pages as "file#page" in order. */
    static final class Pages {
        final String name;
        final Supplier<ImageSourceAdapter> open;
        final Supplier<List<String>> expected;

        Pages(String name, Supplier<ImageSourceAdapter> open, Supplier<List<String>> expected) {
            this.name = name;
            this.open = open;
            this.expected = expected;
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static Pages document(String name, Supplier<Path> file, int count) {
        return new Pages(name + " through a file fetcher", () -> {
            FileFetcher fetcher = new FileFetcher();
            fetcher.setFile(file.get().toString());
            return fetcher;
        }, () -> {
            List<String> pages = new ArrayList<>();
            for (int page = 0; page < count; page++) {
                pages.add(at(file.get().toString(), page));
            }
            return pages;
        });
    }

    // Every file of the folder holds `count` pages.
    static Pages folder(String name, Supplier<Path> folder, List<String> files, int count) {
        return new Pages(name + " through a directory fetcher", () -> {
            DirectoryFetcher fetcher = new DirectoryFetcher();
            fetcher.setDirectory(folder.get().toString());
            fetcher.startFetching();
            return fetcher;
        }, () -> {
            List<String> pages = new ArrayList<>();
            for (String file : files) {
                for (int page = 0; page < count; page++) {
                    pages.add(at(folder.get().resolve(file).toString(), page));
                }
            }
            return pages;
        });
    }

    static String at(String path, int page) {
        return root.relativize(Path.of(path)) + "#" + page;
    }

    static String at(ImageData image) {
        FileImageTag tag = (FileImageTag) image.getImageTag();
        return at(tag.filePath, tag.pageNumber);
    }

    /** What the program does with the pages it takes. */
    enum Taker {
        KEEPS_EVERY_PAGE_IN_A_LIST,
        NEVER_CLOSES_EVERY_SECOND_PAGE,
        KEEPS_THE_FIRST_PAGE_AS_A_PREVIEW_WHILE_A_ROUTER_CAPTURES
    }

    static Stream<Arguments> cases() {
        List<String> a4Files = new ArrayList<>();
        for (int index = 0; index < A4_PAGES; index++) {
            a4Files.add(String.format("page %02d.pdf", index));
        }
        Pages a4 = document("a 40-page A4 PDF", () -> a4Document, A4_PAGES);
        Pages a4s = folder("a folder of 40 A4 pages", () -> a4Folder, a4Files, 1);
        Pages wide = document("a TIFF of wide pages", () -> wideDocument, WIDE_PAGES);
        Pages wides = folder("a folder with a TIFF of wide pages", () -> wideFolder, List.of("wide.tif"), WIDE_PAGES);
        Stream.Builder<Arguments> cases = Stream.builder();
        for (Pages pages : List.of(a4, a4s, wide, wides)) {
            cases.add(Arguments.of(pages, Taker.KEEPS_EVERY_PAGE_IN_A_LIST));
            cases.add(Arguments.of(pages, Taker.NEVER_CLOSES_EVERY_SECOND_PAGE));
        }
        // A preview of A4 leaves room for the pages on their way beside it; a wide one does not.
        cases.add(Arguments.of(wide, Taker.KEEPS_THE_FIRST_PAGE_AS_A_PREVIEW_WHILE_A_ROUTER_CAPTURES));
        cases.add(Arguments.of(wides, Taker.KEEPS_THE_FIRST_PAGE_AS_A_PREVIEW_WHILE_A_ROUTER_CAPTURES));
        return cases.build();
    }

    @ParameterizedTest(name = "{0}, a program that {1}")
    @MethodSource("cases")
    void everyPageIsHandedOut(Pages pages, Taker taker) throws Exception {
        List<String> expected = pages.expected.get();
        try (ImageSourceAdapter fetcher = pages.open.get()) {
            if (taker == Taker.KEEPS_THE_FIRST_PAGE_AS_A_PREVIEW_WHILE_A_ROUTER_CAPTURES) {
                List<String> rest = new ArrayList<>(expected.subList(1, expected.size()));
                Collections.sort(rest);
                assertEquals(rest, captureBesidesAPreview(fetcher, expected.get(0)));
            } else {
                assertEquals(expected, take(fetcher, taker == Taker.NEVER_CLOSES_EVERY_SECOND_PAGE));
            }
        }
    }

    // Every page the fetcher hands out, as "file#page" in order: each kept until every page is
    // out, or, when `forgets`, pages 0, 2, 4... closed at once and the others dropped unclosed.
    static List<String> take(ImageSourceAdapter fetcher, boolean forgets) throws InterruptedException {
        List<String> taken = new ArrayList<>();
        List<ImageData> kept = new ArrayList<>();
        try {
            long until = System.nanoTime() + WATCHDOG_NANOS;
            for (;;) {
                ImageData image = fetcher.getImage();
                if (image != null) {
                    taken.add(at(image));
                    if (!forgets) {
                        kept.add(image);
                    } else if (taken.size() % 2 == 1) {
                        ((ImageDataForNative) image).close();
                    }
                    continue;
                }
                if (!fetcher.hasNextImageToFetch() && fetcher.isBufferEmpty()) {
                    return taken;
                }
                if (System.nanoTime() > until) {
                    fail("the fetcher stopped after " + taken.size() + " pages and still has more: " + taken);
                }
                Thread.sleep(1);
            }
        } finally {
            for (ImageData image : kept) {
                ((ImageDataForNative) image).close();
            }
        }
    }

    // Takes the first page and keeps it while a router captures the rest: the pages the router
    // captured, as "file#page" sorted.
    static List<String> captureBesidesAPreview(ImageSourceAdapter fetcher, String first) throws Exception {
        ImageData preview = null;
        long until = System.nanoTime() + WATCHDOG_NANOS;
        while ((preview = fetcher.getImage()) == null) {
            assertTrue(System.nanoTime() < until, "no first page");
            Thread.sleep(1);
        }
        try (ImageDataForNative held = (ImageDataForNative) preview;
                OrvantaRouter router = new OrvantaRouter();
                Recorder recorder = new Recorder()) {
            assertEquals(first, at(held));
            router.setInput(fetcher);
            router.addResultReceiver(recorder);
            int[] code = {-1};
            Thread capturing = new Thread(() -> code[0] = router.startCapturing("", true).getErrorCode());
            capturing.start();
            capturing.join(WATCHDOG_NANOS / 1_000_000);
            boolean returned = !capturing.isAlive();
            if (!returned) {
                router.stopCapturing();
                capturing.join();
            }
            assertTrue(returned, "startCapturing did not return; captured " + recorder.sorted());
            assertEquals(0, code[0]);
            List<String> captured = new ArrayList<>();
            for (Seen seen : recorder.sorted()) {
                captured.add(at(seen.path, seen.page));
            }
            Collections.sort(captured);
            return captured;
        }
    }
}
