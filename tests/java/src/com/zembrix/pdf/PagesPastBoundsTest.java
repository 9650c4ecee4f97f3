package com.zembrix.pdf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.ChildJvm;
import com.zembrix.utility.FileFetcher;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.TimeUnit;
import java.util.function.Supplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Pages whose drawing escapes the bounds a page's drawing is metered by: a stop ends such a page
 * at once, and the renderer's end is that page's error, never the JVM's. Each runs in a child JVM
 * whose wall time and peak memory, its renderers' included, are read from outside; the caps catch
 * runaways only.
 */
class PagesPastBoundsTest {
    /** How long a stop, and the page it stops, may take; such a page renders for minutes. */
    private static final long STOP_MILLIS = 5000;
    private static final long PEAK_MIB = 2048;
    private static final String RENDERER = "zembrix-pdf-renderer";

    @TempDir
    static Path root;

    static Stream<Arguments> pages() {
        return Stream.of(
                Arguments.of("a text object of 20000 glyphs over each other",
                        (Supplier<Pdf.Written>) () -> Pdf.overlappingGlyphs(20000, false)),
                Arguments.of("a Type 3 glyph drawing a JPEG claiming 65500 pixels a side",
                        (Supplier<Pdf.Written>) () -> Pdf.type3GlyphOfJpeg(65500, false)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("pages")
    void closeSetFileAndARoutersStopEndThePageBeingRendered(String name, Supplier<Pdf.Written> document)
            throws Exception {
        Path page = Files.write(root.resolve(name + ".pdf"), document.get().bytes);
        Path code = Files.write(root.resolve(name + " code.pdf"),
                Pdf.codes(List.of(Pdf.Drawing.BARS), Pdf.Encoding.RAW, true, new ArrayList<>()).bytes);
        ChildJvm.Measured child = ChildJvm.runMeasured(
                ChildJvm.command(StopDuringPage.class, page.toString(), code.toString()), root.resolve(name + ".log"),
                60);
        String output = child.run.output;
        assertTrue(child.run.ended, "not ended in time");
        assertEquals(0, child.run.exitValue, output);
        for (String stop : new String[] {"close", "setFile", "stopCapturing", "close under a router"}) {
            Matcher times = Pattern.compile(stop + ": (returned in (\\d+) ms, the page ended in (-?\\d+) ms"
                    + "|the page ended by itself: \\[\\])\n").matcher(output);
            assertTrue(times.find(), stop + ": " + output);
            if (times.group(2) != null) {
                assertTrue(Long.parseLong(times.group(2)) <= STOP_MILLIS, stop + " took " + times.group(2) + " ms");
                long ended = Long.parseLong(times.group(3));
                assertTrue(ended >= 0 && ended <= STOP_MILLIS, "the page stopped by " + stop + " ended in " + ended);
            }
        }
        // The file set while the page was read is read whole.
        assertTrue(output.contains("after setFile: [page 1]"), output);
        assertTrue(child.peakKilobytes / 1024 <= PEAK_MIB, "peak " + child.peakKilobytes / 1024 + " MiB");
    }

    /**
     * Reads the first page of a file (argument 0) on a thread of its own through a file fetcher,
     * and a second and a half later closes the fetcher; then the same, setting another file
     * (argument 1) instead; then a router captures the file through a fetcher and is stopped, or the
     * fetcher it reads is closed. Tells
     * how long each stop took and when the page ended, or that the page had ended by itself, as an
     * error (a page skipped), before the stop.
     */
    public static final class StopDuringPage {
        private StopDuringPage() {
        }

        public static void main(String[] args) throws Exception {
            for (String stop : new String[] {"close", "setFile"}) {
                FileFetcher fetcher = new FileFetcher();
                fetcher.setFile(args[0]);
                List<String> read = Collections.synchronizedList(new ArrayList<>());
                long[] ended = new long[1];
                Thread reader = new Thread(() -> {
                    readOne(fetcher, read);
                    ended[0] = System.nanoTime();
                });
                reader.start();
                reader.join(1500);
                if (!reader.isAlive()) {
                    System.out.println(stop + ": the page ended by itself: " + read);
                    fetcher.setFile(args[1]);
                } else {
                    long start = System.nanoTime();
                    if (stop.equals("close")) {
                        fetcher.close();
                    } else {
                        fetcher.setFile(args[1]);
                    }
                    long returned = System.nanoTime() - start;
                    reader.join(30000);
                    long page = reader.isAlive() ? -1 : TimeUnit.NANOSECONDS.toMillis(ended[0] - start);
                    System.out.println(stop + ": returned in " + TimeUnit.NANOSECONDS.toMillis(returned)
                            + " ms, the page ended in " + page + " ms");
                }
                if (stop.equals("setFile")) {
                    while (readOne(fetcher, read)) {
                        // every page of the file set
                    }
                    System.out.println("after setFile: " + read);
                }
                fetcher.close();
            }
            for (String stop : new String[] {"stopCapturing", "close under a router"}) {
                FileFetcher fetcher = new FileFetcher();
                try (OrvantaRouter router = new OrvantaRouter()) {
                    fetcher.setFile(args[0]);
                    router.setInput(fetcher);
                    router.startCapturing("", false);
                    Thread.sleep(1500);
                    long start = System.nanoTime();
                    if (stop.equals("stopCapturing")) {
                        router.stopCapturing(false, true);
                    } else {
                        fetcher.close();
                    }
                    long returned = TimeUnit.NANOSECONDS.toMillis(System.nanoTime() - start);
                    // The router's fetching thread has left the page once its threads are joined.
                    router.stopCapturing(false, true);
                    long ended = TimeUnit.NANOSECONDS.toMillis(System.nanoTime() - start);
                    System.out.println(stop + ": returned in " + returned + " ms, the page ended in " + ended + " ms");
                } finally {
                    fetcher.close();
                }
            }
            System.exit(0);
        }

        // Reads the fetcher's next page into `read`, as its outcome; false when none was left.
        static boolean readOne(FileFetcher fetcher, List<String> read) {
            ImageData image = fetcher.getImage();
            if (image == null) {
                return false;
            }
            try (OrvantaRouter router = new OrvantaRouter();
                    ImageDataForNative page = (ImageDataForNative) image;
                    CapturedResult result = router.capture(page)) {
                read.add(Outcomes.of(result));
            }
            return true;
        }
    }

    // --- the renderer's end ---

    /**
     * A renderer killed while it renders a page: that page's error names its end, and the next
     * page is read.
     */
    @Test
    void aRendererKilledIsItsPagesErrorAndTheNextPageIsRead() throws Exception {
        Path file = Files.write(root.resolve("killed.pdf"), Pdf.overlappingGlyphs(20000, true).bytes);
        ChildJvm.Measured child = ChildJvm.runMeasured(ChildJvm.command(KillRenderer.class, file.toString()),
                root.resolve("killed.log"), 60);
        assertTrue(child.run.ended, "not ended in time");
        assertEquals(0, child.run.exitValue, child.run.output);
        assertTrue(child.run.output.contains("killed " + RENDERER), child.run.output);
        String pages = child.run.output.substring(child.run.output.indexOf("pages:"));
        assertTrue(pages.matches("pages:\n1: error -10012: Failed to read page 1 of the PDF document: its renderer "
                + "ended with signal (9|KILL|SIGKILL)\\.\n2: page 2\n"), pages);
    }

    /**
     * Reads every page of a file (argument 0) through a file fetcher on a thread of its own, kills
     * the renderer that this JVM started once it has rendered a second, and tells each page.
     */
    public static final class KillRenderer {
        private KillRenderer() {
        }

        public static void main(String[] args) throws Exception {
            List<String> pages = Collections.synchronizedList(new ArrayList<>());
            FileFetcher fetcher = new FileFetcher();
            fetcher.setErrorListener(
                    (code, message) -> pages.add(page(message) + ": " + Outcomes.error(code, message)));
            fetcher.setFile(args[0]);
            Thread reader = new Thread(() -> {
                for (ImageData image = fetcher.getImage(); image != null; image = fetcher.getImage()) {
                    try (OrvantaRouter router = new OrvantaRouter();
                            ImageDataForNative page = (ImageDataForNative) image;
                            CapturedResult result = router.capture(page)) {
                        pages.add((((FileImageTag) page.getImageTag()).pageNumber + 1) + ": " + Outcomes.of(result));
                    }
                }
            });
            reader.start();
            reader.join(1000);
            Optional<ProcessHandle> renderer = Optional.empty();
            for (long waited = 0; renderer.isEmpty() && waited < 10000; waited += 50) {
                renderer = ProcessHandle.current().descendants()
                        .filter(process -> process.info().command().orElse("").endsWith("/" + RENDERER)).findFirst();
                Thread.sleep(renderer.isEmpty() ? 50 : 0);
            }
            if (renderer.isEmpty()) {
                System.out.println("no " + RENDERER + " among this JVM's processes");
                System.exit(0);
            }
            renderer.get().destroyForcibly();
            System.out.println("killed " + RENDERER);
            reader.join(30000);
            System.out.print("pages:\n" + String.join("\n", pages) + "\n");
            fetcher.close();
            System.exit(0);
        }

        static String page(String message) {
            Matcher page = Pattern.compile("^Failed to read page (\\d+) of ").matcher(message);
            return page.find() ? page.group(1) : "?";
        }
    }

    /**
     * A page whose drawing would take more memory and time than the renderer may, read with
     * captureMultiPages: its error names it, the next page is read, and nothing of what the
     * libraries complain of reaches the output.
     */
    @Test
    void aPagePastTheRenderersLimitsIsItsErrorAndTheNextPageIsRead() throws Exception {
        Path file = Files.write(root.resolve("limits.pdf"), Pdf.type3GlyphOfJpeg(65500, true).bytes);
        ChildJvm.Measured child = ChildJvm.runMeasured(ChildJvm.command(PageTreesTest.Child.class, file.toString()),
                root.resolve("limits.log"), 60);
        assertTrue(child.run.ended, "not ended in time");
        assertEquals(0, child.run.exitValue, child.run.output);
        String read = PageTreesTest.summary(child.run.output);
        assertTrue(read.matches("results 2\nblank pages 0\npage 1: error -10012: Failed to read page 1 of the PDF "
                + "document: [^\n]+\npage 2: page 2\n"), read);
        // The child prints nothing before its summary but what the JVM says of the JNI checks.
        String before = child.run.output.substring(0, child.run.output.indexOf("results "));
        assertEquals("", before.replaceAll("(?m)^(WARNING|NOTE|Picked up)[^\n]*\n", ""), before);
        assertTrue(child.peakKilobytes / 1024 <= PEAK_MIB, "peak " + child.peakKilobytes / 1024 + " MiB");
    }
}
