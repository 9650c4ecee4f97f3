package com.zembrix.core.basic_structures;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.test.StandInControl;
import java.util.function.LongFunction;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class CapturedResultBaseTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static <T> T withResult(long address, LongFunction<T> body) {
        try {
            return body.apply(address);
        } finally {
            StandInControl.freeResult(address);
        }
    }

    private static CapturedResultBase wrap(long address) {
        return new CapturedResultBase(address) {
        };
    }

    @Test
    void resultReportsItsHashIdErrorAndMatrix() {
        double[] matrix = {0, -1, 480, 1, 0, 0, 0, 0, 1};
        long address = StandInControl.makeResult("hash-\uD83D\uDE00", -10005, "gone \u00E9", matrix);
        withResult(address, a -> {
            CapturedResultBase result = wrap(a);
            assertEquals("hash-\uD83D\uDE00", result.getOriginalImageHashId());
            assertEquals(-10005, result.getErrorCode());
            assertEquals("gone \u00E9", result.getErrorString());
            assertArrayEquals(matrix, result.getRotationTransformMatrix());
            assertNull(result.getOriginalImageTag());
            return null;
        });
    }

    @Test
    void sdkTagsComeBackAsNewJavaTagsOfTheirKind() {
        ImageTag file = withResult(StandInControl.makeResultWithFileTag("pages/\uD83D\uDCC4.pdf", 2, 7, 5, 1),
                a -> wrap(a).getOriginalImageTag());
        // Tags the SDK made carry no Java twin: id and mode keep the constructor's values.
        assertEquals(new FileImageTag("pages/\uD83D\uDCC4.pdf", 2, 7), file);

        ImageTag uncropped = withResult(StandInControl.makeResultWithVideoFrameTag(1, false, null, 640, 480, 5, 1),
                a -> wrap(a).getOriginalImageTag());
        assertEquals(new VideoFrameTag(1, false, null, 640, 480), uncropped);
    }

    // Crop regions cross through the rectangle converters of the core's function table.
    @Test
    void cropRegionComesBackAsARect() {
        VideoFrameTag cropped = (VideoFrameTag) withResult(
                StandInControl.makeResultWithVideoFrameTag(0, true, new int[] {10, 20, 30, 40, 3}, 640, 480, 5, 1),
                a -> wrap(a).getOriginalImageTag());
        assertTrue(cropped.isCropped);
        Rect region = cropped.cropRegion;
        assertSame(Rect.class, region.getClass());
        assertEquals(10, region.left);
        assertEquals(20, region.top);
        assertEquals(30, region.right);
        assertEquals(40, region.bottom);
        assertEquals(3, region.id);
    }
}
