package com.zembrix.kex;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.CoreError;
import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RemovedWhileRead;
import com.zembrix.test.StandInControl;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Reference counts, items and editing of decoded-barcodes results, with scripted items. */
class DecodedBarcodesResultTest {
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final int NULL_POINTER = ErrorCode.EC_NULL_POINTER;
    static final int PARAMETER_VALUE_INVALID = ErrorCode.EC_PARAMETER_VALUE_INVALID;

    private long items;
    private long results;

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    @BeforeEach
    void countLiveObjects() {
        items = BarcodeControl.liveItems();
        results = BarcodeControl.liveResults();
    }

    @AfterEach
    void nothingIsLeftAlive() {
        assertEquals(items, BarcodeControl.liveItems(), "items");
        assertEquals(results, BarcodeControl.liveResults(), "results");
    }

    /** A result holding scripted items with these texts; the caller owns one reference. */
    static long resultWith(String... texts) {
        long result = BarcodeControl.makeResult("scripted");
        for (String text : texts) {
            long item = BarcodeControl.makeItem(QR_CODE, "QR_CODE", text, text.getBytes(StandardCharsets.UTF_8), 80);
            assertTrue(BarcodeControl.addItem(result, item));
            BarcodeControl.releaseItem(item);
        }
        return result;
    }

    /** The core's package-private static native of captured-result items. */
    static long coreItemNative(String name, long item) throws Exception {
        Method method = CapturedResultItem.class.getDeclaredMethod(name, long.class);
        method.setAccessible(true);
        Object answer = method.invoke(null, item);
        return answer instanceof Long ? (Long) answer : 0;
    }

    /** The address a Java item holds. */
    static long address(CapturedResultItem item) throws Exception {
        Field field = CapturedResultItem.class.getDeclaredField("nativeItem");
        field.setAccessible(true);
        return field.getLong(item);
    }

    @Test
    void retainsAreCountedAndModuleReleaseGivesEachBack() {
        long result = resultWith();
        long other = resultWith();
        assertEquals(result, DecodedBarcodesResult.nativeRetain(result));
        assertEquals(result, DecodedBarcodesResult.nativeRetain(result));
        assertEquals(3, BarcodeControl.resultReferenceCount(result));
        DecodedBarcodesResult.nativeRelease(result);
        assertEquals(2, BarcodeControl.resultReferenceCount(result));
        // Never retained through the bridge: left alone.
        DecodedBarcodesResult.nativeRelease(other);
        assertEquals(1, BarcodeControl.resultReferenceCount(other));

        DecodedBarcodesResult.nativeRetain(result);
        NativeLoader.moduleRelease();
        assertEquals(1, BarcodeControl.resultReferenceCount(result));
        BarcodeControl.releaseResult(result);
        BarcodeControl.releaseResult(other);
    }

    @Test
    void javaResultHoldsItsOwnReferenceUntilClosed() {
        long address = resultWith("one");
        DecodedBarcodesResult result = new DecodedBarcodesResult(address);
        BarcodeControl.releaseResult(address);
        assertEquals(results + 1, BarcodeControl.liveResults());
        assertEquals("scripted", result.getOriginalImageHashId());
        assertEquals(1, result.getItemsCount());

        result.close();
        result.close();
        assertEquals(results, BarcodeControl.liveResults());
        NullPointerException closed = assertThrows(NullPointerException.class, result::getItemsCount);
        assertEquals("nativeResult is null", closed.getMessage());
    }

    // Another thread removes the item between the index check and the read: the getter answers null.
    @Test
    void anItemRemovedAsItIsReadGivesNull() throws Exception {
        long address = resultWith("a");
        try (DecodedBarcodesResult result = new DecodedBarcodesResult(address);
                BarcodeResultItem item = result.getItem(0)) {
            BarcodeControl.releaseResult(address);
            RemovedWhileRead seen = RemovedWhileRead.run(() -> result.getItem(0), () -> {
                result.removeItem(item);
                result.addItem(item);
            });
            assertTrue(seen.all(), seen.toString());
        }
    }

    @Test
    void itemsAreReadByIndexWithinTheCount() {
        long three = resultWith("a", "b", "c");
        long none = resultWith();
        try (DecodedBarcodesResult result = new DecodedBarcodesResult(three);
                DecodedBarcodesResult empty = new DecodedBarcodesResult(none)) {
            BarcodeResultItem[] all = result.getItems();
            assertEquals(3, all.length);
            assertEquals("b", all[1].getText());
            for (BarcodeResultItem item : all) {
                item.close();
            }
            for (int index : new int[] {3, -1, Integer.MIN_VALUE}) {
                ArrayIndexOutOfBoundsException outside =
                        assertThrows(ArrayIndexOutOfBoundsException.class, () -> result.getItem(index));
                assertEquals("index is out of range: [0, 2]", outside.getMessage());
            }
            ArrayIndexOutOfBoundsException outside =
                    assertThrows(ArrayIndexOutOfBoundsException.class, () -> empty.getItem(0));
            assertEquals("index is out of range: [0, -1]", outside.getMessage());
        } finally {
            BarcodeControl.releaseResult(three);
            BarcodeControl.releaseResult(none);
        }
    }

    static void expectRefused(int code, Executable edit) {
        BarcodeReaderException refused = assertThrows(BarcodeReaderException.class, edit);
        assertEquals(code, refused.getErrorCode());
        assertEquals(CoreError.getErrorString(code), refused.getMessage());
    }

    @Test
    void itemsAreAddedAndRemovedOnceAndTheSdkRefusalsRaise() throws Exception {
        long source = resultWith("moved");
        long target = resultWith();
        try (DecodedBarcodesResult from = new DecodedBarcodesResult(source);
                DecodedBarcodesResult to = new DecodedBarcodesResult(target);
                BarcodeResultItem item = from.getItem(0)) {
            assertFalse(to.hasItem(item));
            to.addItem(item);
            assertTrue(to.hasItem(item));
            expectRefused(PARAMETER_VALUE_INVALID, () -> to.addItem(item));

            from.removeItem(item);
            assertFalse(from.hasItem(item));
            expectRefused(PARAMETER_VALUE_INVALID, () -> from.removeItem(item));
            // The item lives on in the other result and in its Java object.
            try (BarcodeResultItem moved = to.getItem(0)) {
                assertEquals("moved", moved.getText());
            }

            // A null item reaches the SDK as a null pointer.
            assertFalse(to.hasItem(null));
            expectRefused(NULL_POINTER, () -> to.addItem(null));
            expectRefused(NULL_POINTER, () -> to.removeItem(null));

            // An item of another type is no barcode.
            long plain = StandInControl.makeItem(1, 0, "", "");
            Constructor<CapturedResultItem> wrap = CapturedResultItem.class.getDeclaredConstructor(long.class);
            wrap.setAccessible(true);
            try (CapturedResultItem other = wrap.newInstance(plain)) {
                expectRefused(PARAMETER_VALUE_INVALID, () -> to.addItem(other));
                assertFalse(to.hasItem(other));
            } finally {
                StandInControl.releaseItem(plain);
            }
        } finally {
            BarcodeControl.releaseResult(source);
            BarcodeControl.releaseResult(target);
        }
    }

    @Test
    void aClonedItemIsIndependentOfItsResult() throws Exception {
        BarcodeControl.Image image = BarcodeControl.encodeText(QR_CODE, "clone me");
        long clone;
        try (DecodedBarcodesResult result = BarcodeReadingTest.decode(image);
                BarcodeResultItem item = result.getItem(0)) {
            clone = coreItemNative("nativeClone", address(item));
            assertNotEquals(address(item), clone);
            assertEquals(1, BarcodeControl.itemReferenceCount(clone));
        }
        assertEquals(items + 1, BarcodeControl.liveItems());
        assertEquals("clone me", BarcodeResultItem.nativeGetText(clone));
        assertArrayEquals("clone me".getBytes(StandardCharsets.US_ASCII), BarcodeResultItem.nativeGetBytes(clone));
        assertEquals(QRCodeDetails.class, BarcodeResultItem.nativeGetDetails(clone).getClass());
        coreItemNative("nativeRelease", clone);
    }

    @Test
    void scriptedItemValuesAndLocationEdits() {
        long address = BarcodeControl.makeItem(0x100000000L, "FAR_FORMAT", "", new byte[0], -5);
        long holder = resultWith();
        assertTrue(BarcodeControl.addItem(holder, address));
        BarcodeControl.releaseItem(address);
        try (DecodedBarcodesResult result = new DecodedBarcodesResult(holder);
                BarcodeResultItem item = result.getItem(0)) {
            assertEquals(0x100000000L, item.getFormat());
            assertEquals("FAR_FORMAT", item.getFormatString());
            assertEquals("", item.getText());
            assertArrayEquals(new byte[0], item.getBytes());
            assertEquals(-5, item.getConfidence());
            assertNull(item.getDetails());
            assertFalse(item.isDPM());
            assertFalse(item.isMirrored());

            try (Quadrilateral location = new Quadrilateral()) {
                for (int i = 0; i < 4; i++) {
                    location.points[i] = new Point(10 * i, -i);
                }
                item.setLocation(location);
            }
            try (Quadrilateral back = item.getLocation()) {
                for (int i = 0; i < 4; i++) {
                    assertEquals(10 * i, back.points[i].getX());
                    assertEquals(-i, back.points[i].getY());
                }
            }
            NullPointerException noLocation = assertThrows(NullPointerException.class, () -> item.setLocation(null));
            assertEquals("location is null", noLocation.getMessage());
        } finally {
            BarcodeControl.releaseResult(holder);
        }
    }

    @Test
    void zeroHandlesRaiseTheNullPointerExceptionOfTheirName() {
        Executable[] onItem = {
            () -> BarcodeResultItem.nativeGetText(0), () -> BarcodeResultItem.nativeGetBytes(0),
            () -> BarcodeResultItem.nativeGetFormat(0), () -> BarcodeResultItem.nativeGetLocation(0),
            () -> BarcodeResultItem.nativeGetDetails(0), () -> BarcodeResultItem.nativeSetLocation(0, null),
        };
        for (Executable call : onItem) {
            assertEquals("nativeItem is null", assertThrows(NullPointerException.class, call).getMessage());
        }
        Executable[] onResult = {
            () -> DecodedBarcodesResult.nativeGetItemsCount(0), () -> DecodedBarcodesResult.nativeGetItem(0, 0),
            () -> DecodedBarcodesResult.nativeHasItem(0, null), () -> DecodedBarcodesResult.nativeAddItem(0, null),
            () -> DecodedBarcodesResult.nativeRetain(0), () -> DecodedBarcodesResult.nativeRelease(0),
        };
        for (Executable call : onResult) {
            assertEquals("nativeResult is null", assertThrows(NullPointerException.class, call).getMessage());
        }
    }
}
