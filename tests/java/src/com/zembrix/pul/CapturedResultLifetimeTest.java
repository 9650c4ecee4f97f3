package com.zembrix.pul;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.test.RemovedWhileRead;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The counted references that Java's captured results hold, read through the stand-in's live counts. */
class CapturedResultLifetimeTest {
    private static final String SETTINGS = "{\"Templates\": [{\"Name\": \"WithImage\", \"OutputOriginalImage\": 1}]}";
    private static final byte[] PNG = ImageFixtures.encode(ImageFixtures.colourImage(16, 12, 5), "png");

    private OrvantaRouter router;
    private long[] before;

    @BeforeEach
    void createRouter() throws InterruptedException {
        router = new OrvantaRouter();
        assertEquals(0, router.initSettings(SETTINGS).getErrorCode());
        // Earlier suites' forgotten results and images go with their cleaners, not during a test.
        before = Waits.quiet(CapturedResultLifetimeTest::live);
    }

    @AfterEach
    void closeRouter() {
        router.close();
        assertArrayEquals(before, live(), "live results, arrays, items, images");
    }

    private static long[] live() {
        return new long[] {RouterControl.liveCapturedResults(), RouterControl.liveCapturedResultArrays(),
                RouterControl.liveOriginalImageItems(), RouterControl.liveImages()};
    }

    @Test
    void aResultHoldsJavasReferenceAloneUntilClosed() {
        CapturedResult result = router.capture(PNG);
        long address = RouterControl.address(result);
        // The capture's own reference is given back before the native returns.
        assertEquals(1, RouterControl.referenceCount(address));
        assertEquals(before[0] + 1, RouterControl.liveCapturedResults());
        CapturedResultItem item = result.getItem(0);
        result.close();
        assertEquals(before[0], RouterControl.liveCapturedResults());
        result.close();
        // The item keeps its own reference and its image.
        ImageData image = ((OriginalImageResultItem) item).getImageData();
        assertEquals(16, image.getWidth());
        assertEquals(before[2] + 1, RouterControl.liveOriginalImageItems());
        item.close();
    }

    // Another thread removes the item between the index check and the read: the getter answers null.
    @Test
    void anItemRemovedAsItIsReadGivesNull() throws Exception {
        try (CapturedResult result = router.capture(PNG); CapturedResultItem item = result.getItem(0)) {
            RemovedWhileRead seen = RemovedWhileRead.run(() -> result.getItem(0), () -> {
                result.removeItem(item);
                result.addItem(item);
            });
            assertTrue(seen.all(), seen.toString());
        }
    }

    // The copy that Java gets is all the manager's image leaves behind: once the router goes,
    // nothing of it stays with the thread that asked for it.
    @Test
    void anOriginalImageCopiedFromTheManagerStaysNowhereOnceTheRouterGoes() {
        IntermediateResultManager manager = router.getIntermediateResultManager();
        // The manager keeps original images while it has receivers.
        try (IntermediateResultReceiver keeping = new IntermediateResultReceiver() { }) {
            manager.addResultReceiver(keeping);
            try (CapturedResult result = router.capture(PNG)) {
                ImageData copy = manager.getOriginalImage(result.getOriginalImageHashId());
                try {
                    assertEquals(16, copy.getWidth());
                } finally {
                    ((ImageDataForNative) copy).close();
                }
            }
            manager.removeResultReceiver(keeping);
        }
    }

    @Test
    void everyRetainIsGivenBackOnceAndNoMore() {
        CapturedResult result = router.capture(PNG);
        long address = RouterControl.address(result);
        assertEquals(address, CapturedResult.nativeRetain(address));
        assertEquals(address, CapturedResult.nativeRetain(address));
        assertEquals(3, RouterControl.referenceCount(address));
        CapturedResult.nativeRelease(address);
        assertEquals(2, RouterControl.referenceCount(address));
        CapturedResult.nativeRelease(address);
        CapturedResult.nativeRelease(address);
        assertEquals(before[0], RouterControl.liveCapturedResults());
        // Counts are all given back: further releases never reach the SDK.
        CapturedResult.nativeRelease(address);
        result.close();
    }

    @Test
    void moduleReleaseGivesBackWhatJavaStillHolds() {
        List<CapturedResult> forgotten = new ArrayList<>();
        for (int i = 0; i < 3; i++) {
            forgotten.add(router.capture(PNG));
        }
        for (CapturedResult result : router.captureMultiPages(PNG)) {
            forgotten.add(result);
        }
        long twice = RouterControl.address(forgotten.get(0));
        CapturedResult.nativeRetain(twice);
        CapturedResult.nativeRetain(twice);
        assertEquals(before[0] + 4, RouterControl.liveCapturedResults());
        assertNotEquals(before[2], RouterControl.liveOriginalImageItems());

        NativeLoader.moduleRelease();
        assertEquals(before[0], RouterControl.liveCapturedResults());
        assertEquals(before[2], RouterControl.liveOriginalImageItems());
        // Closing afterwards finds nothing counted and changes nothing.
        for (CapturedResult result : forgotten) {
            result.close();
        }
        NativeLoader.moduleRelease();
    }

    @Test
    void aCaptureLoopLeavesNothingBehind() {
        for (int i = 0; i < 300; i++) {
            try (CapturedResult result = i % 3 == 0 ? router.capture(PNG)
                    : i % 3 == 1 ? router.capture(ImageFixtures.pixels(ImageFixtures.decode(PNG),
                            ImageFixtures.RGB_888, null))
                    : router.captureMultiPages(PNG)[0];
                    CapturedResultItem item = result.getItem(0)) {
                assertEquals(12, ((OriginalImageResultItem) item).getImageData().getHeight());
            }
        }
        for (int i = 0; i < 100; i++) {
            router.capture("/nonexistent/picture.png").close();
        }
    }
}
