package com.zembrix.core.intermediate_results;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.CoreException;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.NativeLoader;
import com.zembrix.test.UnitControl;
import java.util.function.BiConsumer;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class ImageUnitsTest {
    @BeforeAll
    static void load() {
        NativeLibrary.load();
    }

    private static final byte[] PIXELS = {1, 2, 3, 4, 5, 6, 7, 8};

    private static <U extends IntermediateResultUnit> Arguments image(long type, Class<U> kind,
            Function<U, ImageData> get, BiConsumer<U, ImageData> set) {
        return Arguments.of(type, kind, get, set);
    }

    // The nine image units, each with its own pair of natives.
    static Stream<Arguments> imageUnits() {
        return Stream.of(
                image(0x1, ColourImageUnit.class, ColourImageUnit::getImageData, ColourImageUnit::setImageData),
                image(0x2, ScaledColourImageUnit.class, ScaledColourImageUnit::getImageData,
                        ScaledColourImageUnit::setImageData),
                image(0x4, GrayscaleImageUnit.class, GrayscaleImageUnit::getImageData,
                        GrayscaleImageUnit::setImageData),
                image(0x8, TransformedGrayscaleImageUnit.class, TransformedGrayscaleImageUnit::getImageData,
                        TransformedGrayscaleImageUnit::setImageData),
                image(0x10, EnhancedGrayscaleImageUnit.class, EnhancedGrayscaleImageUnit::getImageData,
                        EnhancedGrayscaleImageUnit::setImageData),
                image(0x40, BinaryImageUnit.class, BinaryImageUnit::getImageData, BinaryImageUnit::setImageData),
                image(0x100, TextureRemovedGrayscaleImageUnit.class, TextureRemovedGrayscaleImageUnit::getImageData,
                        TextureRemovedGrayscaleImageUnit::setImageData),
                image(0x200, TextureRemovedBinaryImageUnit.class, TextureRemovedBinaryImageUnit::getImageData,
                        TextureRemovedBinaryImageUnit::setImageData),
                image(0x2000, TextRemovedBinaryImageUnit.class, TextRemovedBinaryImageUnit::getImageData,
                        TextRemovedBinaryImageUnit::setImageData));
    }

    @ParameterizedTest
    @MethodSource("imageUnits")
    <U extends IntermediateResultUnit> void anImageSetOnTheUnitOutlivesTheUnit(long type, Class<U> kind,
            Function<U, ImageData> get, BiConsumer<U, ImageData> set) {
        long live = UnitControl.liveUnits();
        long address = UnitControl.makeUnit(type);
        U unit = kind.cast(Units.wrap(address));
        // No image: null, and no reference taken for one.
        assertNull(get.apply(unit));
        assertEquals(1, UnitControl.unitReferenceCount(address));

        set.accept(unit, new ImageData(PIXELS, 4, 2, 4, 2, 0, null));
        ImageData image = get.apply(unit);
        ImageDataForNative shared = assertInstanceOf(ImageDataForNative.class, image);
        assertEquals(2, UnitControl.unitReferenceCount(address));

        // The unit goes from Java; the image keeps it alive and stays readable.
        unit.close();
        assertEquals(live + 1, UnitControl.liveUnits());
        assertEquals(4, shared.getWidth());
        assertEquals(2, shared.getHeight());
        assertArrayEquals(PIXELS, shared.getBytes());
        shared.close();
        assertEquals(live, UnitControl.liveUnits());
    }

    // A module release gives back every count of the core's registries; the image's own reference
    // on its unit is not among them, so the pixels stay while Java reads them.
    @Test
    void anImageStaysReadableAfterAModuleRelease() {
        long live = UnitControl.liveUnits();
        GrayscaleImageUnit unit = Units.make(IntermediateResultUnitType.IRUT_GRAYSCALE_IMAGE, GrayscaleImageUnit.class);
        unit.setImageData(new ImageData(PIXELS, 4, 2, 4, 2, 0, null));
        ImageDataForNative image = assertInstanceOf(ImageDataForNative.class, unit.getImageData());
        NativeLoader.moduleRelease();
        assertEquals(live + 1, UnitControl.liveUnits());
        assertArrayEquals(PIXELS, image.getBytes());
        // The unit's wrapper from before the release is inert.
        assertThrows(NullPointerException.class, unit::getImageData);
        unit.close();
        image.close();
        assertEquals(live, UnitControl.liveUnits());
    }

    @ParameterizedTest
    @MethodSource("imageUnits")
    <U extends IntermediateResultUnit> void aNullImageOrARefusedOneRaises(long type, Class<U> kind,
            Function<U, ImageData> get, BiConsumer<U, ImageData> set) {
        long address = UnitControl.makeUnit(type);
        try (U unit = kind.cast(Units.wrap(address))) {
            NullPointerException none = assertThrows(NullPointerException.class, () -> set.accept(unit, null));
            assertEquals("jImageData is null", none.getMessage());
            UnitControl.injectUnitErrorCode(address, -10002);
            CoreException refused = assertThrows(CoreException.class,
                    () -> set.accept(unit, new ImageData(PIXELS, 4, 2, 4, 2, 0, null)));
            assertEquals(-10002, refused.getErrorCode());
            assertEquals("Null pointer.", refused.getMessage());
            assertNull(get.apply(unit));
        }
    }
}
