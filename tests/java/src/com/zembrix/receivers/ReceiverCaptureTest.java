package com.zembrix.receivers;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.intermediate_results.IntermediateResult;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.core.intermediate_results.ObservationParameters;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.intermediate_results.DecodedBarcodeElement;
import com.zembrix.kex.intermediate_results.DecodedBarcodesUnit;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.IntermediateResultManager;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import java.lang.reflect.Field;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Java receivers registered with a router's manager see the intermediate results of its captures. */
class ReceiverCaptureTest {
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    static final long LOCALIZED_BARCODES = IntermediateResultUnitType.IRUT_LOCALIZED_BARCODES;
    static final long DECODED_BARCODES = IntermediateResultUnitType.IRUT_DECODED_BARCODES;
    static final long OBSERVED = IntermediateResultUnitType.IRUT_GRAYSCALE_IMAGE | LOCALIZED_BARCODES | DECODED_BARCODES;
    // What a receiver observing those types is handed for one image of a barcode: each section's
    // units, then its task and target-region results.
    static final List<String> ONE_IMAGE = List.of("grayscale/1", "task/1", "roi/1", "localized/2", "task/2",
            "roi/2", "decoded/3", "task/3", "roi/3");

    enum Road { SINGLE_SHOT, CONTINUOUS }

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    static byte[] pixels;

    static ImageData qr(String text) {
        BarcodeControl.Image symbol = BarcodeControl.encodeText(QR_CODE, text);
        pixels = symbol.pixels;
        return new ImageData(symbol.pixels, symbol.width, symbol.height, symbol.width, GRAYSCALED, 0, null);
    }

    static final class OneImage extends ImageSourceAdapter {
        @Override
        public boolean hasNextImageToFetch() {
            return false;
        }
    }

    static long nativeInfo(IntermediateResultExtraInfo info) throws ReflectiveOperationException {
        Field field = IntermediateResultExtraInfo.class.getDeclaredField("nativeInfo");
        field.setAccessible(true);
        return field.getLong(info);
    }

    // Captures the image by the road; the items the capture found.
    static int capture(OrvantaRouter router, Road road, ImageData image) {
        if (road == Road.SINGLE_SHOT) {
            try (CapturedResult result = router.capture(image, "Default")) {
                return result.getItemsCount();
            }
        }
        try (OneImage adapter = new OneImage()) {
            adapter.addImageToBuffer(image);
            router.setInput(adapter);
            router.startCapturing("Default", true);
            router.setInput(null);
            return 1;
        }
    }

    static Recorder observing(OrvantaRouter router) {
        Recorder recorder = new Recorder();
        ObservationParameters parameters = recorder.getObservationParameters();
        parameters.setObservedResultUnitTypes(OBSERVED);
        parameters.addObservedTask("task-Default");
        router.getIntermediateResultManager().addResultReceiver(recorder);
        return recorder;
    }

    @ParameterizedTest
    @EnumSource(Road.class)
    void aReceiverGetsExactlyTheUnitsItObservesOnTheCapturingThread(Road road) throws ReflectiveOperationException {
        long units = UnitControl.liveUnits();
        long callbacks = RouterControl.liveRouterCallbacks();
        String text = "observed " + road;
        try (OrvantaRouter router = new OrvantaRouter(); Recorder recorder = observing(router)) {
            assertEquals(1, capture(router, road, qr(text)));
            assertEquals(ONE_IMAGE, recorder.methods());
            for (Recorder.Seen each : recorder.seen) {
                assertEquals("roi-Default", each.roi);
                assertEquals("task-Default", each.task);
                assertEquals(each.method.equals("task") || each.method.equals("roi"), each.sectionLevel);
                if (road == Road.SINGLE_SHOT) {
                    assertSame(Thread.currentThread(), each.thread);
                } else {
                    assertNotEquals(Thread.currentThread(), each.thread);
                }
            }
            // The units stay usable after their callbacks; results and infos were lent for the call.
            DecodedBarcodesUnit decoded = (DecodedBarcodesUnit) recorder.units.get(2);
            try (DecodedBarcodeElement barcode = decoded.getDecodedBarcode(0)) {
                assertEquals(text, barcode.getText());
            }
            String hash = recorder.units.get(0).getOriginalImageHashId();
            for (IntermediateResultUnit unit : recorder.units) {
                assertEquals(hash, unit.getOriginalImageHashId());
            }
            for (IntermediateResult result : recorder.results) {
                assertThrows(NullPointerException.class, result::getCount);
            }
            for (IntermediateResultExtraInfo info : recorder.infos) {
                assertEquals(0L, nativeInfo(info));
            }

            // The original image of the capture by the hash id its units carry.
            IntermediateResultManager manager = router.getIntermediateResultManager();
            ImageData original = manager.getOriginalImage(hash);
            try {
                assertArrayEquals(pixels, original.getBytes());
            } finally {
                ((ImageDataForNative) original).close();
            }
            assertNull(manager.getOriginalImage("no such id"));
            assertNull(manager.getOriginalImage(null));
            recorder.closeUnits();
        }
        assertEquals(units, UnitControl.liveUnits());
        assertEquals(callbacks, RouterControl.liveRouterCallbacks());
    }

    @ParameterizedTest
    @ValueSource(strings = {"grayscale", "localized", "task", "roi"})
    void aReceiverThatThrowsGetsTheNextCallbacksAndNothingStaysLent(String throwing)
            throws ReflectiveOperationException {
        try (OrvantaRouter router = new OrvantaRouter(); Recorder recorder = observing(router)) {
            recorder.throwIn = throwing;
            // The capture itself is not disturbed.
            assertEquals(1, capture(router, Road.SINGLE_SHOT, qr("thrown")));
            assertEquals(ONE_IMAGE, recorder.methods());
            for (IntermediateResult result : recorder.results) {
                assertThrows(NullPointerException.class, result::getCount);
            }
            for (IntermediateResultExtraInfo info : recorder.infos) {
                assertEquals(0L, nativeInfo(info));
            }
            recorder.closeUnits();
        }
    }

    @Test
    void onlyRegisteredReceiversObservingTheTaskGetAnything() {
        long callbacks = RouterControl.liveRouterCallbacks();
        OrvantaRouter router = new OrvantaRouter();
        try {
            IntermediateResultManager manager = router.getIntermediateResultManager();
            Recorder taskless = new Recorder();
            manager.addResultReceiver(taskless);
            manager.addResultReceiver(taskless);
            Recorder removed = observing(router);
            router.getIntermediateResultManager().removeResultReceiver(removed);
            Recorder closed = observing(router);
            closed.close();
            Recorder kept = observing(router);
            capture(router, Road.SINGLE_SHOT, qr("only some"));
            assertTrue(taskless.seen.isEmpty());
            assertTrue(removed.seen.isEmpty());
            assertTrue(closed.seen.isEmpty());
            assertEquals(ONE_IMAGE, kept.methods());
            // A closed receiver cannot be registered.
            assertThrows(NullPointerException.class, () -> manager.addResultReceiver(closed));
            assertThrows(NullPointerException.class, () -> manager.addResultReceiver(null));
            kept.closeUnits();
            kept.close();
            removed.close();
            // Still registered when the router goes: the router lets go of it first.
            router.close();
            assertThrows(NullPointerException.class, () -> manager.addResultReceiver(taskless));
            assertThrows(NullPointerException.class, () -> manager.getOriginalImage("any"));
            taskless.close();
        } finally {
            router.close();
        }
        assertEquals(callbacks, RouterControl.liveRouterCallbacks());
    }

    @Test
    void aReceiverClosedWhileTheRouterCapturesContinuouslyIsCalledNoMore() {
        try (OrvantaRouter router = new OrvantaRouter()) {
            Recorder recorder = observing(router);
            capture(router, Road.CONTINUOUS, qr("first"));
            int seen = recorder.methods().size();
            assertEquals(ONE_IMAGE.size(), seen);
            recorder.closeUnits();
            recorder.close();
            capture(router, Road.CONTINUOUS, qr("second"));
            assertEquals(seen, recorder.methods().size());
        }
    }
}
