package com.zembrix.kex.intermediate_results;

import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.core.intermediate_results.HandedUnits;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.core.intermediate_results.RegionObjectElement;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.BarcodeUnitControl;
import com.zembrix.test.UnitControl;
import java.lang.reflect.Field;
import java.util.List;

/** Helpers of the barcode unit tests. */
final class Barcodes {
    static final long CODE_128 = BarcodeFormat.BF_CODE_128;
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final long AZTEC = BarcodeFormat.BF_AZTEC;
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;

    static final long CANDIDATE_ZONES = IntermediateResultUnitType.IRUT_CANDIDATE_BARCODE_ZONES;
    static final long LOCALIZED = IntermediateResultUnitType.IRUT_LOCALIZED_BARCODES;
    static final long SCALED_IMAGE = IntermediateResultUnitType.IRUT_SCALED_BARCODE_IMAGE;
    static final long DEFORMATION_RESISTED = IntermediateResultUnitType.IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE;
    static final long COMPLEMENTED = IntermediateResultUnitType.IRUT_COMPLEMENTED_BARCODE_IMAGE;
    static final long DECODED = IntermediateResultUnitType.IRUT_DECODED_BARCODES;

    static final double[] DOUBLE = {2, 0, 0, 0, 2, 0, 0, 0, 1};

    private Barcodes() {
    }

    static int[] corners(Quadrilateral quad) {
        try (quad) {
            int[] values = new int[8];
            for (int i = 0; i < 4; i++) {
                values[2 * i] = quad.points[i].getX();
                values[2 * i + 1] = quad.points[i].getY();
            }
            return values;
        }
    }

    static int[] doubled(int[] corners) {
        int[] values = corners.clone();
        for (int i = 0; i < values.length; i++) {
            values[i] *= 2;
        }
        return values;
    }

    /** A new empty stand-in unit of the type, as its Java class; the Java unit holds the only reference. */
    static <U extends IntermediateResultUnit> U unit(long type, Class<U> kind) {
        return HandedUnits.wrap(BarcodeUnitControl.makeUnit(type), kind);
    }

    /** The address of the native unit a Java unit holds. */
    static long address(IntermediateResultUnit unit) {
        return longField(IntermediateResultUnit.class, "nativeResultUnit", unit);
    }

    static long address(RegionObjectElement element) {
        return longField(RegionObjectElement.class, "nativeElement", element);
    }

    private static long longField(Class<?> owner, String name, Object object) {
        try {
            Field field = owner.getDeclaredField(name);
            field.setAccessible(true);
            return field.getLong(object);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }

    /** The units that the barcode reading makes of the symbol, each to close. */
    static List<IntermediateResultUnit> unitsOf(BarcodeControl.Image symbol) {
        long result = BarcodeUnitControl.produceUnits(symbol.pixels, symbol.width, symbol.height, symbol.width,
                GRAYSCALED);
        try {
            return HandedUnits.of(result);
        } finally {
            UnitControl.freeIntermediateResult(result);
        }
    }

    static <U extends IntermediateResultUnit> U first(List<IntermediateResultUnit> units, Class<U> kind) {
        for (IntermediateResultUnit unit : units) {
            if (kind.isInstance(unit)) {
                return kind.cast(unit);
            }
        }
        throw new AssertionError("no " + kind.getSimpleName());
    }

    static void closeAll(List<? extends AutoCloseable> objects) {
        for (AutoCloseable object : objects) {
            try {
                object.close();
            } catch (Exception e) {
                throw new AssertionError(e);
            }
        }
    }
}
