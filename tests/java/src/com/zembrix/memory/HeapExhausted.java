package com.zembrix.memory;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import com.zembrix.utility.ImageIO;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;

/**
 * A child JVM that makes Java objects taking native references while its heap is exhausted: before
 * each attempt the heap is filled, then a few bytes more are freed each time, so that some attempt
 * fails its allocation between steps of a constructor. Once everything is closed and collected it
 * prints the live native results, original-image items and images, which must all be 0.
 */
public final class HeapExhausted {
    /** What each attempt makes. */
    public enum Kind {
        /** An item of a kept result. */
        ITEMS,
        /** A capture's result. */
        RESULTS,
        /** An image read from a PNG file's bytes, whose pixels stay native. */
        IMAGES,
    }

    // Small objects that fill the last bytes of the heap, freed a few at a time.
    private static final Object[] CRUMBS = new Object[1 << 18];
    private static Object[] hog;

    private HeapExhausted() {
    }

    public static void main(String[] args) throws Exception {
        try {
            run(args);
        } catch (Throwable e) {
            hog = null;
            empty();
            e.printStackTrace();
            System.exit(1);
        }
    }

    private static void run(String[] args) throws Exception {
        Kind kind = Kind.valueOf(args[0]);
        int sweeps = Integer.parseInt(args[1]);
        byte[] png = png();
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings("{\"Templates\": [{\"Name\": \"Keep\", \"OutputOriginalImage\": 1}]}");
        ImageIO io = new ImageIO();
        CapturedResult kept = router.capture(png, "Keep");
        // Once with room, so that every class an attempt needs is loaded, and every field and method
        // that filling the heap reaches is resolved.
        make(kind, kept, router, io, png).close();
        fill(0);
        empty();
        hog = ladder();
        int failed = 0;
        for (int sweep = 0; sweep < sweeps; sweep++) {
            // The fewest small objects to free for an attempt to succeed, roughly; then one at a time
            // up to there, so that some attempt runs out of memory in the middle of making its object.
            int enough = 1;
            while (!attempt(kind, kept, router, io, png, enough)) {
                failed++;
                if (enough >= CRUMBS.length) {
                    throw new AssertionError("no attempt succeeds");
                }
                enough += 1 + enough / 4;
            }
            for (int freed = Math.max(0, enough - 400); freed < enough; freed++) {
                if (!attempt(kind, kept, router, io, png, freed)) {
                    failed++;
                }
            }
        }
        hog = null;
        kept.close();
        io.close();
        router.close();
        Waits.collectUntil(() -> live() == 0);
        System.out.println("failed " + failed);
        System.out.println("live " + RouterControl.liveCapturedResults() + " " + RouterControl.liveOriginalImageItems()
                + " " + RouterControl.liveImages());
    }

    // Fills what the heap has left with small objects, frees the last `freed` of them and makes one
    // object: whether that succeeded.
    private static boolean attempt(Kind kind, CapturedResult kept, OrvantaRouter router, ImageIO io, byte[] png,
            int freed) throws Exception {
        fill(freed);
        AutoCloseable made = null;
        try {
            made = make(kind, kept, router, io, png);
        } catch (OutOfMemoryError e) {
            // Expected, at any step of making the object.
        } finally {
            empty();
        }
        if (made == null) {
            return false;
        }
        made.close();
        return true;
    }

    private static AutoCloseable make(Kind kind, CapturedResult kept, OrvantaRouter router, ImageIO io, byte[] png) {
        switch (kind) {
            case ITEMS:
                return kept.getItem(0);
            case RESULTS:
                return router.capture(png, "Keep");
            default:
                return (AutoCloseable) io.readFromMemory(png);
        }
    }

    private static long live() {
        return RouterControl.liveCapturedResults() + RouterControl.liveOriginalImageItems() + RouterControl.liveImages();
    }

    // The heap filled but for less than 256 kB, with arrays of halving sizes.
    private static Object[] ladder() {
        Object[] chain = null;
        for (int size = 1 << 20; size >= 1 << 18; size /= 2) {
            try {
                while (true) {
                    Object[] link = new Object[2];
                    link[0] = chain;
                    link[1] = new byte[size];
                    chain = link;
                }
            } catch (OutOfMemoryError full) {
                // The next size down.
            }
        }
        return chain;
    }

    // Fills the rest of the heap with small objects, then frees the last `freed` of them.
    private static void fill(int freed) {
        int crumbs = 0;
        try {
            while (crumbs < CRUMBS.length) {
                CRUMBS[crumbs] = new Object();
                crumbs++;
            }
        } catch (OutOfMemoryError full) {
            // Full to the last bytes.
        }
        for (int index = crumbs > freed ? crumbs - freed : 0; index < crumbs; index++) {
            CRUMBS[index] = null;
        }
    }

    private static void empty() {
        for (int index = 0; index < CRUMBS.length; index++) {
            CRUMBS[index] = null;
        }
    }

    static byte[] png() throws Exception {
        BufferedImage image = new BufferedImage(64, 48, BufferedImage.TYPE_INT_RGB);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        javax.imageio.ImageIO.write(image, "png", out);
        return out.toByteArray();
    }
}
