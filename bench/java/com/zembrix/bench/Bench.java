package com.zembrix.bench;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaError;
import com.zembrix.pul.OrvantaRouter;
import java.lang.reflect.Constructor;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.AtomicLong;
import java.util.stream.Stream;

/**
 * The measures of scripts/bench.sh, one a process: {@code getter}, {@code lent}, {@code items},
 * {@code guard}, {@code copy BYTES}, {@code capture}, {@code held}, {@code threads}, {@code documents}. Each
 * prints its rows of the table.
 */
public final class Bench {
    private static final int IPF_GRAYSCALED = 2;
    private static final int ITEMS = 100;
    private static final int THREADS = 8;
    // Short-lived threads that read one result before it is measured, in waves alive at once.
    private static final int WAVE = 64;
    private static final int WAVES = 80;

    private Bench() {
    }

    public static void main(String[] args) throws Exception {
        NativeLibrary.load();
        String measure = args.length > 0 ? args[0] : "";
        switch (measure) {
            case "getter":
                getter();
                break;
            case "lent":
                lent();
                break;
            case "items":
                items();
                break;
            case "copy":
                copy(Integer.parseInt(args[1]));
                break;
            case "capture":
                capture();
                break;
            case "held":
                held();
                break;
            case "threads":
                threads();
                break;
            case "documents":
                documents();
                break;
            case "guard":
                guard();
                break;
            default:
                System.err.println("usage: Bench getter|lent|items|guard|copy BYTES|capture|held|threads|documents");
                System.exit(2);
        }
    }

    // The bridge's own wrapper of a native result, made as the bridge makes it.
    private static DecodedBarcodesResult wrap(long result) throws ReflectiveOperationException {
        Constructor<DecodedBarcodesResult> constructor =
                DecodedBarcodesResult.class.getDeclaredConstructor(long.class);
        constructor.setAccessible(true);
        return constructor.newInstance(result);
    }

    private static void getter() throws Exception {
        long nativeResult = Floors.makeResult(1);
        try (DecodedBarcodesResult result = wrap(nativeResult); BarcodeResultItem item = result.getItem(0)) {
            long handle = Floors.itemOf(nativeResult, 0);
            double[] figures = Harness.compare(n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += item.getConfidence();
                }
                return sum;
            }, n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += Floors.confidence(handle);
                }
                return sum;
            });
            double ratio = figures[0] / figures[1];
            Harness.row("trivial getter (`BarcodeResultItem.getConfidence()`)", Harness.duration(figures[0]),
                    "bare static JNI read, " + Harness.duration(figures[1]), ratio, "≤ 1.3", ratio <= 1.3);
        } finally {
            Floors.releaseResult(nativeResult);
        }
    }

    // An item getter on a result that thousands of short-lived threads have read, against the same
    // getter on a result that no other thread has read: what the threads that ended were lent
    // leaves no cost behind.
    private static void lent() throws Exception {
        long readByMany = Floors.makeResult(1);
        long readByOne = Floors.makeResult(1);
        try (DecodedBarcodesResult many = wrap(readByMany); DecodedBarcodesResult one = wrap(readByOne)) {
            for (int wave = 0; wave < WAVES; wave++) {
                CyclicBarrier ended = new CyclicBarrier(WAVE);
                Thread[] threads = new Thread[WAVE];
                for (int t = 0; t < WAVE; t++) {
                    threads[t] = new Thread(() -> {
                        try (BarcodeResultItem item = many.getItem(0)) {
                            item.getConfidence();
                            ended.await();
                        } catch (Exception e) {
                            throw new IllegalStateException(e);
                        }
                    });
                    threads[t].start();
                }
                for (Thread thread : threads) {
                    thread.join();
                }
            }
            double[] figures = Harness.compare(n -> readFirst(many, n), n -> readFirst(one, n));
            double ratio = figures[0] / figures[1];
            Harness.row("`DecodedBarcodesResult.getItem(0)` after " + WAVE * WAVES + " short-lived threads read it",
                    Harness.duration(figures[0]), "the same on a result no other thread read, "
                            + Harness.duration(figures[1]), ratio, "≤ 1.1", ratio <= 1.1);
        } finally {
            Floors.releaseResult(readByMany);
            Floors.releaseResult(readByOne);
        }
    }

    private static long readFirst(DecodedBarcodesResult result, int n) {
        long sum = 0;
        for (int i = 0; i < n; i++) {
            try (BarcodeResultItem item = result.getItem(0)) {
                sum += item.getConfidence();
            }
        }
        return sum;
    }

    private static void items() throws Exception {
        long nativeResult = Floors.makeResult(ITEMS);
        try (DecodedBarcodesResult result = wrap(nativeResult)) {
            double[] figures = Harness.compare(n -> {
                long sum = 0;
                for (int k = 0; k < n; k++) {
                    for (int i = 0; i < ITEMS; i++) {
                        try (BarcodeResultItem item = result.getItem(i);
                                Quadrilateral location = item.getLocation()) {
                            sum += item.getText().length() + item.getFormat() + location.points.length;
                        }
                    }
                }
                return sum;
            }, n -> {
                long sum = 0;
                for (int k = 0; k < n; k++) {
                    for (Floors.Item item : Floors.items(nativeResult)) {
                        sum += item.text.length() + item.format + item.points.length;
                    }
                }
                return sum;
            });
            double ratio = figures[0] / figures[1];
            Harness.row("100 barcode items: get each item, its text, format and location, close",
                    Harness.duration(figures[0]),
                    "one JNI call building 100 items with text, format and four points, "
                            + Harness.duration(figures[1]),
                    ratio, "≤ 1.5", ratio <= 1.5);
        } finally {
            Floors.releaseResult(nativeResult);
        }
    }

    // What the ownership guard of the Java objects costs: per call (two atomic updates around the
    // native) and per object (registering with the Cleaner, and cleaning on close).
    private static void guard() throws Exception {
        long nativeResult = Floors.makeResult(1);
        try {
            long item = Floors.itemOf(nativeResult, 0);
            GuardProbe probe = new GuardProbe(item);
            double[] calls = Harness.compare(n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += probe.guardedConfidence();
                }
                return sum;
            }, n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += probe.confidence();
                }
                return sum;
            });
            probe.close();
            Harness.row("ownership guard per call: the getter floor inside `acquire()`/`release()`",
                    Harness.duration(calls[0]), "the same native unguarded, " + Harness.duration(calls[1]),
                    calls[0] / calls[1], "—", "costs " + Harness.duration(calls[0] - calls[1]));
            double[] objects = Harness.compare(n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    GuardProbe made = new GuardProbe(item + i);
                    sum += made.isClosed() ? 0 : 1;
                    made.close();
                }
                return sum;
            }, n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    try (GuardProbe.Plain made = new GuardProbe.Plain(item + i)) {
                        sum += made.item() == 0 ? 0 : 1;
                    }
                }
                return sum;
            });
            Harness.row("ownership guard per object: made (`Cleaner` registration) and closed",
                    Harness.duration(objects[0]), "a plain object made and closed, " + Harness.duration(objects[1]),
                    objects[0] / objects[1], "—", "costs " + Harness.duration(objects[0] - objects[1]));
        } finally {
            Floors.releaseResult(nativeResult);
        }
    }

    private static String size(int bytes) {
        return bytes >= 1 << 20 ? (bytes >> 20) + " MB" : (bytes >> 10) + " KB";
    }

    private static void copy(int bytes) throws Exception {
        int width = 4096;
        int height = bytes / width;
        // A template that keeps the captured image as the result's first item.
        String settings = "{\"Templates\": [{\"Name\": \"Copy\", \"OutputOriginalImage\": 1}]}";
        long buffer = Floors.allocate(bytes);
        try (OrvantaRouter router = new OrvantaRouter()) {
            OrvantaError error = router.initSettings(settings);
            if (error.getErrorCode() != 0) {
                throw new IllegalStateException(error.toString());
            }
            ImageData image = new ImageData(new byte[bytes], width, height, width, IPF_GRAYSCALED, 0, null);
            try (CapturedResult captured = router.capture(image, "Copy");
                    CapturedResultItem first = captured.getItem(0)) {
                OriginalImageResultItem item = (OriginalImageResultItem) first;
                double[] figures = Harness.compare(n -> {
                    long sum = 0;
                    for (int i = 0; i < n; i++) {
                        sum += item.getImageData().getBytes().length;
                    }
                    return sum;
                }, n -> {
                    long sum = 0;
                    for (int i = 0; i < n; i++) {
                        sum += Floors.copy(buffer, bytes).length;
                    }
                    return sum;
                });
                // Bandwidth against the floor's: the floor's time over the bridge's.
                double ratio = figures[1] / figures[0];
                Harness.row("native image copied to Java, " + size(bytes), gigabytes(bytes, figures[0]),
                        "`NewByteArray` + `SetByteArrayRegion`, " + gigabytes(bytes, figures[1]), ratio,
                        "≥ 0.95 of the floor's bandwidth", ratio >= 0.95);
            }
        } finally {
            Floors.free(buffer);
        }
    }

    private static String gigabytes(int bytes, double nanos) {
        return String.format("%.2f GB/s (%s)", bytes / nanos, Harness.duration(nanos));
    }

    private static byte[] qrPng() {
        return Floors.qrPng("https://zembrix.example/bench/capture/0001", 640, 480, 240);
    }

    private static long captureOnce(OrvantaRouter router, byte[] png) {
        try (CapturedResult result = router.capture(png)) {
            return result.getItemsCount();
        }
    }

    private static void capture() throws Exception {
        byte[] png = qrPng();
        try (OrvantaRouter router = new OrvantaRouter()) {
            if (captureOnce(router, png) != 1 || Floors.decode(png) != 1) {
                throw new IllegalStateException("the capture image must hold exactly one readable QR code");
            }
            double[] figures = Harness.compare(n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += captureOnce(router, png);
                }
                return sum;
            }, n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += Floors.decode(png);
                }
                return sum;
            });
            double ratio = figures[0] / figures[1];
            Harness.row("`capture(bytes)` of a 640×480 PNG holding one QR code", Harness.duration(figures[0]),
                    "libpng + the stand-in's zxing-cpp reading directly, " + Harness.duration(figures[1]), ratio, "≤ 1.05",
                    ratio <= 1.05);
        }
    }

    // Greyscale images of 4 MiB and 64 KiB, and the native bytes that may be held before a collection
    // is asked for, as the README gives it: a quarter of the largest heap, between 64 and 256 MiB.
    private static final int HELD_SIDE = 2048;
    private static final int HELD_ROWS = 2080;
    private static final long HELD_LIMIT =
            Math.max(64L << 20, Math.min(Runtime.getRuntime().maxMemory() / 4, 256L << 20));
    private static final int HELD_ROUNDS = 2;
    private static final int HELD_BATCHES = 12;
    private static final int HELD_BATCH = 10;

    // Nanoseconds a capture (the result closed at once) took, batch by batch, with `kept` results of
    // the same image held open; the captures that make them, and a first few, are not timed.
    private static double[] heldCaptures(OrvantaRouter router, ImageData image, int kept) {
        CapturedResult[] results = new CapturedResult[kept];
        try {
            for (int i = 0; i < kept; i++) {
                results[i] = router.capture(image, "Keep");
            }
            double[] perCapture = new double[HELD_BATCHES];
            for (int batch = -1; batch < HELD_BATCHES; batch++) {
                long start = System.nanoTime();
                for (int i = 0; i < HELD_BATCH; i++) {
                    router.capture(image, "Keep").close();
                }
                if (batch >= 0) {
                    perCapture[batch] = (double) (System.nanoTime() - start) / HELD_BATCH;
                }
            }
            return perCapture;
        } finally {
            for (CapturedResult result : results) {
                if (result != null) {
                    result.close();
                }
            }
        }
    }

    // A service keeping results just under the limit, so that each capture passes it, against one
    // keeping twice that: the medians of their batches, taken in turns.
    private static void held() throws Exception {
        ImageData image = new ImageData(new byte[HELD_SIDE * HELD_ROWS], HELD_SIDE, HELD_ROWS, HELD_SIDE,
                IPF_GRAYSCALED, 0, null);
        int edge = (int) (HELD_LIMIT / ((long) HELD_SIDE * HELD_ROWS));
        double[] atEdge = new double[HELD_ROUNDS * HELD_BATCHES];
        double[] above = new double[HELD_ROUNDS * HELD_BATCHES];
        try (OrvantaRouter router = new OrvantaRouter()) {
            OrvantaError error = router.initSettings("{\"Templates\": [{\"Name\": \"Keep\", \"OutputOriginalImage\": 1}]}");
            if (error.getErrorCode() != 0) {
                throw new IllegalStateException(error.toString());
            }
            heldCaptures(router, image, 0);
            // Each side first in turn.
            for (int turn = 0; turn < 2 * HELD_ROUNDS; turn++) {
                boolean edgeSide = turn % 4 == 0 || turn % 4 == 3;
                System.arraycopy(heldCaptures(router, image, edgeSide ? edge : 2 * edge), 0, edgeSide ? atEdge : above,
                        turn / 2 * HELD_BATCHES, HELD_BATCHES);
            }
        }
        double ratio = Harness.median(atEdge) / Harness.median(above);
        Harness.row("`capture(image)` of 4 MiB, closed, with " + edge + " such results held: just under the "
                + (HELD_LIMIT >> 20) + " MiB limit", Harness.duration(Harness.median(atEdge)),
                "with " + 2 * edge + " held, twice that, " + Harness.duration(Harness.median(above)), ratio, "≤ 1.10",
                ratio <= 1.10);
    }

    // A whole document takes seconds: a few batches of it.
    private static final int DOCUMENT_BATCHES = 3;

    // The pages of a document that a capture of all of them reads with their QR code.
    private static int pagesRead(OrvantaRouter router, String path) {
        CapturedResult[] pages = router.captureMultiPages(path);
        int read = 0;
        for (CapturedResult page : pages) {
            try (page) {
                read += page.getErrorCode() == 0 && page.getItemsCount() == 1 ? 1 : 0;
            }
        }
        return read;
    }

    private static void documents() throws Exception {
        Path folder = Files.createTempDirectory("zembrix-bench-documents");
        try {
            document(folder, "60-page Letter PDF", true, 2550, 3300, 60);
            document(folder, "150-page A4 TIFF", false, 2480, 3508, 150);
        } finally {
            try (Stream<Path> files = Files.list(folder)) {
                for (Path file : (Iterable<Path>) files::iterator) {
                    Files.delete(file);
                }
            }
            Files.delete(folder);
        }
    }

    // Each page of a long document, read with all of them in one multi-page capture of the default
    // template, against its first page alone as a document of one page. A PDF's first page is also
    // measured against its floor: MuPDF rendering it in this process, and the same router capturing
    // those pixels as an image.
    private static void document(Path folder, String name, boolean pdf, int width, int height, int pages)
            throws Exception {
        String extension = pdf ? ".pdf" : ".tif";
        String whole = folder.resolve("whole" + extension).toString();
        String first = folder.resolve("first" + extension).toString();
        Floors.writeDocument(whole, pdf, width, height, pages);
        Floors.writeDocument(first, pdf, width, height, 1);
        try (OrvantaRouter router = new OrvantaRouter()) {
            long address = Floors.routerOf(router);
            if (pagesRead(router, first) != 1) {
                throw new IllegalStateException("the first page alone must read its one QR code");
            }
            if (pdf && Floors.renderedPdfPage(address, first) != 1) {
                throw new IllegalStateException("the first page rendered in this process must read its one QR code");
            }
            // The fewest pages that a capture of the whole document read.
            int[] read = {pages};
            Harness.Batch wholeSide = n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    int pagesOfThisOne = pagesRead(router, whole);
                    read[0] = Math.min(read[0], pagesOfThisOne);
                    sum += pagesOfThisOne;
                }
                return sum;
            };
            Harness.Batch firstSide = n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += pagesRead(router, first);
                }
                return sum;
            };
            Harness.Batch floorSide = n -> {
                long sum = 0;
                for (int i = 0; i < n; i++) {
                    sum += Floors.renderedPdfPage(address, first);
                }
                return sum;
            };
            double[] figures = Harness.compare(DOCUMENT_BATCHES, wholeSide, firstSide);
            double perPage = figures[0] / pages;
            double ratio = perPage / figures[1];
            Harness.row("`captureMultiPages` of a " + name + " of a QR code a page, per page",
                    Harness.duration(perPage) + ", " + read[0] + " of " + pages + " pages read",
                    "its first page alone, " + Harness.duration(figures[1]), ratio, "≤ 1.10, every page read",
                    read[0] == pages && ratio <= 1.10);
            if (pdf) {
                // A page is short enough for the usual number of batches.
                double[] page = Harness.compare(firstSide, floorSide);
                double floorRatio = page[0] / page[1];
                Harness.row("`captureMultiPages` of the first page of the " + name + " alone",
                        Harness.duration(page[0]),
                        "MuPDF rendering it in this process (300 dpi, RGB), `Capture` of those pixels as an image, "
                                + Harness.duration(page[1]),
                        floorRatio, "≤ 1.10", floorRatio <= 1.10);
            }
        }
    }

    /** Runs an operation per thread index on a fixed set of threads, batch after batch. */
    private static final class Crew {
        interface Work {
            long run(int thread, int n) throws Exception;
        }

        private final Thread[] threads;
        private final CyclicBarrier start;
        private final CyclicBarrier end;
        private final AtomicLong sum = new AtomicLong();
        private volatile Work work;
        private volatile int size;
        private volatile boolean closed;

        Crew(int count) {
            threads = new Thread[count];
            start = new CyclicBarrier(count + 1);
            end = new CyclicBarrier(count + 1);
            for (int t = 0; t < count; t++) {
                int index = t;
                threads[t] = new Thread(() -> loop(index), "bench-" + t);
                threads[t].setDaemon(true);
                threads[t].start();
            }
        }

        private void loop(int index) {
            try {
                while (true) {
                    start.await();
                    if (closed) {
                        return;
                    }
                    sum.addAndGet(work.run(index, size));
                    end.await();
                }
            } catch (Exception e) {
                e.printStackTrace();
                System.exit(1);
            }
        }

        /** Each thread runs {@code n} operations; the sum of what they returned. */
        long run(Work w, int n) throws Exception {
            work = w;
            size = n;
            start.await();
            end.await();
            return sum.getAndSet(0);
        }

        /** Ends the threads. */
        void stop() throws Exception {
            closed = true;
            start.await();
            for (Thread thread : threads) {
                thread.join();
            }
        }
    }

    private static void threads() throws Exception {
        byte[] png = qrPng();
        OrvantaRouter[] routers = new OrvantaRouter[THREADS];
        for (int t = 0; t < THREADS; t++) {
            routers[t] = new OrvantaRouter();
        }
        Crew.Work bridge = (t, n) -> {
            long sum = 0;
            for (int i = 0; i < n; i++) {
                sum += captureOnce(routers[t], png);
            }
            return sum;
        };
        Crew.Work floor = (t, n) -> {
            long sum = 0;
            for (int i = 0; i < n; i++) {
                sum += Floors.decode(png);
            }
            return sum;
        };
        Crew crew = new Crew(THREADS);
        try {
            // Per operation: one thread alone, and all threads at once (wall time over all operations).
            double[] figures = Harness.compare(n -> bridge.run(0, n), n -> crew.run(bridge, n) / THREADS,
                    n -> floor.run(0, n), n -> crew.run(floor, n) / THREADS);
            double bridgeSpeedUp = figures[0] / (figures[1] / THREADS);
            double floorSpeedUp = figures[2] / (figures[3] / THREADS);
            double ratio = bridgeSpeedUp / floorSpeedUp;
            Harness.row(THREADS + " threads capturing on " + THREADS + " routers",
                    String.format("speed-up %.2f", bridgeSpeedUp),
                    String.format("direct decoding, speed-up %.2f", floorSpeedUp), ratio, "≥ 0.97",
                    ratio >= 0.97);
        } finally {
            crew.stop();
            for (OrvantaRouter router : routers) {
                router.close();
            }
        }
    }
}
