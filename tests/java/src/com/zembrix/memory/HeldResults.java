package com.zembrix.memory;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import java.lang.management.GarbageCollectorMXBean;
import java.lang.management.ManagementFactory;
import java.util.ArrayDeque;

/**
 * A child JVM, run with the serial collector, that keeps captured results open, each holding its
 * original image, while it goes on capturing: it prints the full collections that the captures
 * cost once the results are held.
 */
public final class HeldResults {
    /** Greyscale rows of 1024 bytes: an image of 1024 rows is 1 MiB. */
    static final int WIDTH = 1024;

    /** How much the results held between two captures hold, against the limit. */
    public enum Amount {
        /** A quarter of the limit. */
        WELL_BELOW(1024, 1, 4),
        /** As many images as fit under the limit, 16 KiB larger than a MiB: a capture more passes it. */
        JUST_UNDER(1040, 1, 1),
        /** Exactly the limit, in images of 1 MiB. */
        AT(1024, 1, 1),
        /** One image of 1 MiB over the limit. */
        JUST_OVER(1024, 1, 1),
        /** Twice the limit. */
        WELL_ABOVE(1024, 2, 1);

        final int rows;
        final int times;
        final int part;

        Amount(int rows, int times, int part) {
            this.rows = rows;
            this.times = times;
            this.part = part;
        }

        int results(long limit) {
            long fit = limit / ((long) WIDTH * rows) * times / part;
            return (int) (this == JUST_OVER ? fit + 1 : fit);
        }
    }

    /** How the service captures. */
    public enum Capture {
        /** Each result is closed before the next capture. */
        CLOSE_EACH,
        /** The previous result stays open until the next one is made, as pages of a document. */
        KEEP_PREVIOUS,
    }

    private HeldResults() {
    }

    public static void main(String[] args) throws Exception {
        Amount amount = Amount.valueOf(args[0]);
        Capture capture = Capture.valueOf(args[1]);
        int captures = Integer.parseInt(args[2]);
        // The limit that the README gives: a quarter of the largest heap, between 64 and 256 MiB.
        long limit = Math.max(64L << 20, Math.min(Runtime.getRuntime().maxMemory() / 4, 256L << 20));
        ImageData image = new ImageData(new byte[WIDTH * amount.rows], WIDTH, amount.rows, WIDTH,
                ImagePixelFormat.IPF_GRAYSCALED, 0, null);
        try (OrvantaRouter router = new OrvantaRouter()) {
            router.initSettings("{\"Templates\": [{\"Name\": \"Keep\", \"OutputOriginalImage\": 1}]}");
            int held = amount.results(limit);
            ArrayDeque<CapturedResult> results = new ArrayDeque<>();
            for (int index = 0; index < held; index++) {
                results.add(router.capture(image, "Keep"));
            }
            long before = fullCollections();
            for (int index = 0; index < captures; index++) {
                CapturedResult made = router.capture(image, "Keep");
                if (capture == Capture.CLOSE_EACH) {
                    made.close();
                } else {
                    results.add(made);
                    results.remove().close();
                }
            }
            System.out.println("held " + held + " collections " + (fullCollections() - before));
            results.forEach(CapturedResult::close);
        }
    }

    /** The full collections so far, which is what {@code System.gc()} runs under the serial collector. */
    static long fullCollections() {
        long count = 0;
        for (GarbageCollectorMXBean collector : ManagementFactory.getGarbageCollectorMXBeans()) {
            if (collector.getName().equals("MarkSweepCompact")) {
                count += collector.getCollectionCount();
            }
        }
        return count;
    }
}
