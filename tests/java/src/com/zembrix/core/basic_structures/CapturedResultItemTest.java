package com.zembrix.core.basic_structures;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.test.StandInControl;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class CapturedResultItemTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @Test
    void javaItemHoldsItsOwnReferenceUntilClosed() {
        long before = StandInControl.liveItems();
        long address = StandInControl.makeItem(3, 0, "roi-\uD83D\uDE00", "task-\u00E9");
        CapturedResultItem item = new CapturedResultItem(address);
        assertEquals(2, StandInControl.referenceCount(address));
        assertEquals(3, item.getType());
        assertEquals("roi-\uD83D\uDE00", item.getTargetROIDefName());
        assertEquals("task-\u00E9", item.getTaskName());
        assertNull(item.getReferenceItem());

        // The result that delivered the item lets go; the Java item keeps it alive.
        StandInControl.releaseItem(address);
        assertEquals(before + 1, StandInControl.liveItems());
        assertEquals(3, item.getType());

        item.close();
        assertEquals(before, StandInControl.liveItems());
        item.close();
        NullPointerException closed = assertThrows(NullPointerException.class, item::getType);
        assertEquals("nativeItem is null", closed.getMessage());
    }

    @Test
    void referenceItemIsWrappedAsTheClassOfItsType() {
        long original = StandInControl.makeOriginalImageItemWithoutImage();
        long plain = StandInControl.makeItem(3, 0, "", "");
        long fromOriginal = StandInControl.makeItem(2, original, "", "");
        long fromPlain = StandInControl.makeItem(2, plain, "", "");
        try (CapturedResultItem first = new CapturedResultItem(fromOriginal);
                CapturedResultItem second = new CapturedResultItem(fromPlain);
                CapturedResultItem originalWrapper = first.getReferenceItem();
                CapturedResultItem plainWrapper = second.getReferenceItem()) {
            assertSame(OriginalImageResultItem.class, originalWrapper.getClass());
            assertEquals(1, originalWrapper.getType());
            assertSame(CapturedResultItem.class, plainWrapper.getClass());
            assertEquals(3, plainWrapper.getType());
            // Maker, referring item, Java wrapper.
            assertEquals(3, StandInControl.referenceCount(original));
        }
        assertEquals(2, StandInControl.referenceCount(original));
        for (long item : new long[] {fromOriginal, fromPlain, original, plain}) {
            StandInControl.releaseItem(item);
        }
    }

    @Test
    void retainReleaseAndCloneAreCountedAndModuleReleaseGivesBackEveryCount() {
        long before = StandInControl.liveItems();
        long item = StandInControl.makeItem(0, 0, "", "");
        long other = StandInControl.makeItem(0, 0, "", "");

        assertEquals(item, CapturedResultItem.nativeRetain(item));
        assertEquals(item, CapturedResultItem.nativeRetain(item));
        CapturedResultItem.nativeRelease(item);
        assertEquals(2, StandInControl.referenceCount(item));
        // Never retained through the bridge: left alone.
        CapturedResultItem.nativeRelease(other);
        assertEquals(1, StandInControl.referenceCount(other));

        long clone = CapturedResultItem.nativeClone(item);
        assertEquals(1, StandInControl.referenceCount(clone));
        assertEquals(before + 3, StandInControl.liveItems());

        NativeLoader.moduleRelease();
        assertEquals(1, StandInControl.referenceCount(item));
        assertEquals(before + 2, StandInControl.liveItems());
        CapturedResultItem.nativeRelease(item);
        assertEquals(1, StandInControl.referenceCount(item));

        StandInControl.releaseItem(item);
        StandInControl.releaseItem(other);
        assertEquals(before, StandInControl.liveItems());
    }

    @Test
    void originalImageItemGivesACopyOfItsImage() {
        byte[] pixels = {1, 2, 3, 4, 5, 6};
        long item = StandInControl.makeOriginalImageItem(pixels, 2, 2, 3, 2, 180);
        long empty = StandInControl.makeOriginalImageItemWithoutImage();
        try (OriginalImageResultItem wrapper = new OriginalImageResultItem(item);
                OriginalImageResultItem emptyWrapper = new OriginalImageResultItem(empty)) {
            ImageData image = wrapper.getImageData();
            assertSame(ImageData.class, image.getClass());
            assertArrayEquals(pixels, image.getBytes());
            assertEquals(2, image.getWidth());
            assertEquals(2, image.getHeight());
            assertEquals(3, image.getStride());
            assertEquals(2, image.getImagePixelFormat());
            assertEquals(180, image.getOrientation());
            assertNull(image.getImageTag());
            assertNull(emptyWrapper.getImageData());
        }
        StandInControl.releaseItem(item);
        StandInControl.releaseItem(empty);
    }

    @Test
    void zeroHandlesRaiseNullPointerExceptionsNamingTheHandle() {
        Object[][] cases = {
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeGetType(0)},
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeGetReferenceItem(0)},
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeGetTargetROIDefName(0)},
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeGetTaskName(0)},
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeRetain(0)},
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeRelease(0)},
            {"nativeItem", (Runnable) () -> CapturedResultItem.nativeClone(0)},
            {"nativeItem", (Runnable) () -> OriginalImageResultItem.nativeGetImageData(0)},
            {"nativeResult", (Runnable) () -> CapturedResultBase.nativeGetOriginalImageHashId(0)},
            {"nativeResult", (Runnable) () -> CapturedResultBase.nativeGetOriginalImageTag(0)},
            {"nativeResult", (Runnable) () -> CapturedResultBase.nativeGetRotationTransformMatrix(0)},
            {"nativeResult", (Runnable) () -> CapturedResultBase.nativeGetErrorCode(0)},
            {"nativeResult", (Runnable) () -> CapturedResultBase.nativeGetErrorString(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetData(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetBytes(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetBytesLength(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetWidth(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetHeight(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetStride(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetImagePixelFormat(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetOrientation(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeGetImageTag(0)},
            {"instance", (Runnable) () -> ImageDataForNative.nativeSetImageTag(0, new FileImageTag("a", 0, 1))},
        };
        for (Object[] row : cases) {
            NullPointerException raised = assertThrows(NullPointerException.class, ((Runnable) row[1])::run);
            assertEquals(row[0] + " is null", raised.getMessage());
        }
        // These two take 0 as "nothing".
        assertEquals(0, ImageDataForNative.nativeGetNativeInstance(0));
        ImageDataForNative.nativeRelease(0);
    }
}
