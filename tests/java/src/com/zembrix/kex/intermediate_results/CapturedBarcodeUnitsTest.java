package com.zembrix.kex.intermediate_results;

import static com.zembrix.kex.intermediate_results.Barcodes.corners;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNotNull;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.HandedUnits;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.core.intermediate_results.TransformMatrixType;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.QRCodeDetails;
import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.IntermediateResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.RouterControl;
import com.zembrix.test.UnitControl;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** A receiver's view of the barcode units that a capture of a QR code hands over. */
class CapturedBarcodeUnitsTest {
    private static final String TEXT = "Intermediate results \uD83D\uDCE6 of one capture";

    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    /** Keeps the barcode units that a capture hands over, in order. */
    private static final class Keeper extends IntermediateResultReceiver {
        private final List<IntermediateResultUnit> kept;

        Keeper(List<IntermediateResultUnit> kept) {
            this.kept = kept;
        }

        @Override
        public void onScaledBarcodeImageUnitReceived(ScaledBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
            kept.add(unit);
        }

        @Override
        public void onCandidateBarcodeZonesUnitReceived(CandidateBarcodeZonesUnit unit,
                IntermediateResultExtraInfo info) {
            kept.add(unit);
        }

        @Override
        public void onLocalizedBarcodesReceived(LocalizedBarcodesUnit unit, IntermediateResultExtraInfo info) {
            kept.add(unit);
        }

        @Override
        public void onDeformationResistedBarcodeImageUnitReceived(DeformationResistedBarcodeImageUnit unit,
                IntermediateResultExtraInfo info) {
            kept.add(unit);
        }

        @Override
        public void onComplementedBarcodeImageUnitReceived(ComplementedBarcodeImageUnit unit,
                IntermediateResultExtraInfo info) {
            kept.add(unit);
        }

        @Override
        public void onDecodedBarcodesReceived(DecodedBarcodesUnit unit, IntermediateResultExtraInfo info) {
            kept.add(unit);
        }
    }

    private static int[] mapped(int[] corners, double[] matrix) {
        int[] values = new int[8];
        for (int i = 0; i < 4; i++) {
            try (Point point = new Point(corners[2 * i], corners[2 * i + 1]); Point moved = point.transform(matrix)) {
                values[2 * i] = moved.getX();
                values[2 * i + 1] = moved.getY();
            }
        }
        return values;
    }

    @Test
    void theLocalizedAndDecodedBarcodesMatchTheCapturedItems() {
        long units = UnitControl.liveUnits();
        long elements = UnitControl.liveElements();
        long images = RouterControl.liveImages();
        BarcodeControl.Image symbol = BarcodeControl.encodeText(Barcodes.QR_CODE, TEXT);
        List<IntermediateResultUnit> handed = new ArrayList<>();
        List<AutoCloseable> opened = new ArrayList<>();
        try (OrvantaRouter router = new OrvantaRouter(); Keeper keeper = new Keeper(handed)) {
            // Only the barcode units: any unit handed to Java holds a reference until it is closed.
            keeper.getObservationParameters().setObservedResultUnitTypes(0x3FL << 14);
            keeper.getObservationParameters().addObservedTask("task-Default");
            router.getIntermediateResultManager().addResultReceiver(keeper);
            ImageData encoded = new ImageData(symbol.pixels, symbol.width, symbol.height, symbol.width,
                    Barcodes.GRAYSCALED, 0, null);
            CapturedResult captured = router.capture(encoded, "Default");
            opened.add(captured);
            opened.addAll(handed);
            assertEquals(1, captured.getItemsCount());
            BarcodeResultItem item = (BarcodeResultItem) captured.getItem(0);
            opened.add(item);
            int[] expected = corners(item.getLocation());

            // Every unit of the barcode reading, in the order it came.
            List<Class<?>> barcodeUnits = new ArrayList<>();
            for (IntermediateResultUnit unit : handed) {
                if (unit.getClass().getPackage() == CapturedBarcodeUnitsTest.class.getPackage()) {
                    barcodeUnits.add(unit.getClass());
                }
            }
            assertEquals(List.of(ScaledBarcodeImageUnit.class, CandidateBarcodeZonesUnit.class,
                    LocalizedBarcodesUnit.class, DeformationResistedBarcodeImageUnit.class,
                    ComplementedBarcodeImageUnit.class, DecodedBarcodesUnit.class), barcodeUnits);

            LocalizedBarcodesUnit localizedUnit = Barcodes.first(handed, LocalizedBarcodesUnit.class);
            assertEquals(1, localizedUnit.getCount());
            LocalizedBarcodeElement localized = localizedUnit.getLocalizedBarcode(0);
            opened.add(localized);
            assertArrayEquals(expected, corners(localized.getLocation()));
            assertEquals(Barcodes.QR_CODE, localized.getPossibleFormats());
            assertEquals("QR_CODE", localized.getPossibleFormatsString());
            assertEquals(item.getAngle(), localized.getAngle());

            DecodedBarcodesUnit decodedUnit = Barcodes.first(handed, DecodedBarcodesUnit.class);
            assertEquals(1L, decodedUnit.getCount());
            DecodedBarcodeElement decoded = decodedUnit.getDecodedBarcode(0);
            opened.add(decoded);
            assertEquals(TEXT, decoded.getText());
            assertEquals(item.getText(), decoded.getText());
            assertArrayEquals(TEXT.getBytes(StandardCharsets.UTF_8), decoded.getBytes());
            assertEquals(Barcodes.QR_CODE, decoded.getFormat());
            assertEquals("QR_CODE", decoded.getFormatString());
            assertArrayEquals(expected, corners(decoded.getLocation()));
            assertEquals(item.getConfidence(), decoded.getConfidence());
            assertInstanceOf(QRCodeDetails.class, decoded.getDetails());
            try (RegionObjectElement reference = decoded.getReferenceElement()) {
                assertInstanceOf(LocalizedBarcodeElement.class, reference);
                assertArrayEquals(expected, corners(reference.getLocation()));
            }
            assertEquals(1, decoded.getExtendedBarcodeResultsCount());
            ExtendedBarcodeResult reading = decoded.getExtendedBarcodeResult(0);
            opened.add(reading);
            assertEquals(0, reading.getExtendedBarcodeResultType());
            assertEquals(TEXT, reading.getText());
            ImageData sampling = reading.getSamplingImage();
            assertNotNull(sampling);
            assertEquals(expected[4] - expected[0] + 1, sampling.getWidth());
            assertEquals(expected[5] - expected[1] + 1, sampling.getHeight());

            CandidateBarcodeZonesUnit zones = Barcodes.first(handed, CandidateBarcodeZonesUnit.class);
            assertEquals(1L, zones.getCount());
            try (CandidateBarcodeZone zone = zones.getCandidateBarcodeZone(0)) {
                assertEquals(Barcodes.QR_CODE, zone.getPossibleFormats());
                try (Quadrilateral bounds = zone.getLocation()) {
                    assertEquals(expected[0], bounds.points[0].getX());
                    assertEquals(expected[5], bounds.points[2].getY());
                }
            }

            // The images of the barcode, with its corners in their own coordinates.
            DeformationResistedBarcodeImageUnit resistedUnit =
                    Barcodes.first(handed, DeformationResistedBarcodeImageUnit.class);
            double[] toOriginal = resistedUnit.getTransformMatrix(TransformMatrixType.TMT_LOCAL_TO_ORIGINAL_IMAGE);
            try (DeformationResistedBarcode resisted = resistedUnit.getDeformationResistedBarcode()) {
                assertEquals(Barcodes.QR_CODE, resisted.getFormat());
                assertArrayEquals(expected, mapped(corners(resisted.getLocation()), toOriginal));
                ImageData image = resisted.getImageData();
                assertArrayEquals(sampling.getBytes(), image.getBytes());
                opened.add((AutoCloseable) image);
            }
            ComplementedBarcodeImageUnit complemented = Barcodes.first(handed, ComplementedBarcodeImageUnit.class);
            assertArrayEquals(expected, mapped(corners(complemented.getLocation()),
                    complemented.getTransformMatrix(TransformMatrixType.TMT_LOCAL_TO_ORIGINAL_IMAGE)));
            ImageData complementedImage = complemented.getImageData();
            opened.add((AutoCloseable) complementedImage);
            assertArrayEquals(sampling.getBytes(), complementedImage.getBytes());
            opened.add((AutoCloseable) sampling);

            ImageData scaled = Barcodes.first(handed, ScaledBarcodeImageUnit.class).getImageData();
            opened.add((AutoCloseable) scaled);
            assertArrayEquals(symbol.pixels, scaled.getBytes());
            for (IntermediateResultUnit unit : handed) {
                assertEquals(captured.getOriginalImageHashId(), unit.getOriginalImageHashId());
            }
        } finally {
            Barcodes.closeAll(opened);
        }
        assertEquals(units, UnitControl.liveUnits());
        assertEquals(elements, UnitControl.liveElements());
        assertEquals(images, RouterControl.liveImages());
    }
}
