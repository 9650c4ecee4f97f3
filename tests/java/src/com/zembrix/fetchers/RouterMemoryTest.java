package com.zembrix.fetchers;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.ChildJvm;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.FileFetcher;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * A router reading a fetcher of large pages from Java, in a child JVM whose peak resident memory
 * is its own: the pages go as soon as they are captured, whatever the collector does. Each page
 * takes 96 MiB; the pages together take several times the bound.
 */
class RouterMemoryTest {
    private static final int PAGES = 16;
    // 5800 pixels a side, read as RGB.
    private static final int SIDE = 5800;
    // The router's pages and what their capture makes, the fetcher's page read ahead, and the JVM;
    // AddressSanitizer's shadow besides.
    private static final long BOUND_MIB = 768;
    private static final long CHILD_SECONDS = 600;

    @TempDir
    static Path root;
    static Path document;

    @BeforeAll
    static void makeTheDocument() {
        document = Fixtures.file(root, "pages/wide.tif", Fixtures.wideTiff(PAGES, SIDE));
    }

    @ParameterizedTest(name = "through a {0} fetcher")
    @ValueSource(strings = {"file", "directory"})
    void aRouterReadingAFetcherHoldsAFewPagesAtOnce(String fetcher) throws Exception {
        List<String> command = ChildJvm.command(Child.class, fetcher, document.toString());
        ChildJvm.Run run = ChildJvm.run(command, root.resolve(fetcher + ".log"), CHILD_SECONDS);
        String output = run.output;
        assertTrue(run.ended, "the child did not end");
        assertEquals(0, run.exitValue, output);
        Matcher figures = Pattern.compile("captured (\\d+) pages, peak (\\d+) kB").matcher(output);
        assertTrue(figures.find(), output);
        assertEquals(PAGES, Integer.parseInt(figures.group(1)));
        long peakMib = Long.parseLong(figures.group(2)) / 1024;
        assertTrue(peakMib <= BOUND_MIB, "peak " + peakMib + " MiB");
    }

    /** Captures every page of the file (argument 1) through a file or directory fetcher (argument 0). */
    public static final class Child {
        private Child() {
        }

        public static void main(String[] args) throws Exception {
            Path file = Path.of(args[1]);
            ImageSourceAdapter source;
            if (args[0].equals("file")) {
                FileFetcher fetcher = new FileFetcher();
                fetcher.setFile(file.toString());
                source = fetcher;
            } else {
                DirectoryFetcher fetcher = new DirectoryFetcher();
                fetcher.setDirectory(file.getParent().toString(), file.getFileName().toString());
                source = fetcher;
            }
            AtomicInteger captured = new AtomicInteger();
            try (OrvantaRouter router = new OrvantaRouter();
                    CapturedResultReceiver receiver = new CapturedResultReceiver() {
                        @Override
                        public void onCapturedResultReceived(CapturedResult result) {
                            try (result) {
                                if (result.getErrorCode() == 0) {
                                    captured.incrementAndGet();
                                }
                            }
                        }
                    }) {
                router.initSettings("{\"Templates\": [{\"Name\": \"Default\", \"Timeout\": 600000}]}");
                router.setInput(source);
                router.addResultReceiver(receiver);
                router.startCapturing("", true);
            }
            source.close();
            System.out.println("captured " + captured.get() + " pages, peak " + ChildJvm.peakKilobytes() + " kB");
        }
    }
}
