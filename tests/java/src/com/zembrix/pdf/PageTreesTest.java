package com.zembrix.pdf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.ChildJvm;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Page trees that claim more pages than they hold, or name pages many times over: a document is read
 * as the pages its tree names, at most 10000 of them, in a child JVM whose wall time and peak
 * memory, its renderers' included, are read from outside. The caps catch runaways only.
 */
class PageTreesTest {
    private static final String MORE = "error -10012: Failed to read page 10001 of the PDF document: the document "
            + "holds more than the 10000 pages that one document may; the pages past them are not read.";
    private static final String TEN_THOUSAND_BLANK = "results 10001\nblank pages 10000\npage 10001: " + MORE + "\n";
    private static final long PEAK_MIB = 2048;

    @TempDir
    static Path root;

    static Stream<Arguments> trees() {
        return Stream.of(
                Arguments.of("one page counted as 2147483647", (Supplier<Pdf.Written>) () -> Pdf.onePageCounting(
                        Integer.MAX_VALUE), "results 1\nblank pages 0\npage 1: page 1\n", 20),
                Arguments.of("one page counted as 1000000", (Supplier<Pdf.Written>) () -> Pdf.onePageCounting(1000000),
                        "results 1\nblank pages 0\npage 1: page 1\n", 20),
                Arguments.of("a tree of nodes each naming the next twice, 14 deep",
                        (Supplier<Pdf.Written>) () -> Pdf.fanningOut(14), TEN_THOUSAND_BLANK, 60),
                Arguments.of("100000 kids naming one page", (Supplier<Pdf.Written>) () -> Pdf.kidsNamingOnePage(100000),
                        TEN_THOUSAND_BLANK, 60));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("trees")
    void aDocumentIsReadAsThePagesItsTreeNamesAtMost10000(String name, Supplier<Pdf.Written> document,
            String expected, long seconds) throws Exception {
        Path file = Files.write(root.resolve(name + ".pdf"), document.get().bytes);
        ChildJvm.Measured child = ChildJvm.runMeasured(ChildJvm.command(Child.class, file.toString()),
                root.resolve(name + ".log"), seconds);
        assertTrue(child.run.ended, "not ended within " + seconds + " s");
        assertEquals(0, child.run.exitValue, child.run.output);
        assertEquals(expected, summary(child.run.output));
        assertTrue(child.peakKilobytes / 1024 <= PEAK_MIB, "peak " + child.peakKilobytes / 1024 + " MiB");
    }

    // The child's lines after its start, without what the JVM says of -Xcheck:jni.
    static String summary(String output) {
        int start = output.indexOf("results ");
        return start < 0 ? output : output.substring(start);
    }

    /**
     * Reads every page of the file (argument 0) with captureMultiPages and tells how many results
     * came, how many are pages without barcode, and what the first 20 others read as.
     */
    public static final class Child {
        private Child() {
        }

        public static void main(String[] args) {
            StringBuilder out = new StringBuilder();
            int blank = 0;
            try (OrvantaRouter router = new OrvantaRouter()) {
                CapturedResult[] results = router.captureMultiPages(args[0]);
                for (int index = 0; index < results.length; index++) {
                    try (CapturedResult result = results[index]) {
                        String outcome = Outcomes.of(result);
                        if (outcome.isEmpty()) {
                            blank++;
                        } else if (index - blank < 20) {
                            out.append("page ").append(index + 1).append(": ").append(outcome).append('\n');
                        }
                    }
                }
                System.out.print("results " + results.length + "\nblank pages " + blank + "\n" + out);
            }
        }
    }
}
