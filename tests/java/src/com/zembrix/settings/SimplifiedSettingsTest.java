package com.zembrix.settings;

import static com.zembrix.test.Shapes.quad;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.SimplifiedBarcodeReaderSettings;
import com.zembrix.nio.SimplifiedLabelRecognizerSettings;
import com.zembrix.pul.OrvantaException;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.pul.SimplifiedOrvantaSettings;
import com.zembrix.suh.SimplifiedDocumentNormalizerSettings;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** A template's simplified settings read, changed and read again through the router. */
class SimplifiedSettingsTest {
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final long CODE_128 = BarcodeFormat.BF_CODE_128;

    private OrvantaRouter router;

    @BeforeEach
    void createRouter() {
        router = new OrvantaRouter();
    }

    @AfterEach
    void closeRouter() {
        router.close();
    }

    static int[] ints(int first, int count) {
        int[] values = new int[count];
        for (int i = 0; i < count; i++) {
            values[i] = first + i;
        }
        return values;
    }

    /** Every field different from the defaults and from every built-in template. */
    static void changeEveryField(SimplifiedOrvantaSettings s) {
        s.outputOriginalImage = 1 - s.outputOriginalImage;
        s.roi = quad(10, 20, 300, 25, 310, 200, 5, 190);
        s.roi.id = 7;
        s.roiMeasuredInPercentage = 0;
        s.maxParallelTasks = 9;
        s.timeout = 1234;
        s.minImageCaptureInterval = 55;
        SimplifiedBarcodeReaderSettings b = s.barcodeSettings;
        b.barcodeFormatIds = QR_CODE | CODE_128;
        b.expectedBarcodesCount = 3;
        b.grayscaleTransformationModes = ints(1, 8);
        b.grayscaleEnhancementModes = ints(-8, 8);
        b.localizationModes = ints(20, 8);
        b.deblurModes = ints(100, 10);
        b.minResultConfidence = 40;
        b.minBarcodeTextLength = 2;
        b.barcodeTextRegExPattern = "[A-Z]+\\d*\u20AC";
        b.maxThreadsInOneTask = 3;
        b.scaleDownThreshold = 1500;
        SimplifiedLabelRecognizerSettings l = s.labelSettings;
        l.grayscaleTransformationModes = ints(30, 8);
        l.grayscaleEnhancementModes = ints(40, 8);
        l.characterModelName = "Model \u00DCber";
        l.lineStringRegExPattern = "^[0-9]{3}$";
        l.maxThreadsInOneTask = 2;
        l.scaleDownThreshold = 900;
        SimplifiedDocumentNormalizerSettings d = s.documentSettings;
        d.grayscaleTransformationModes = ints(50, 8);
        d.grayscaleEnhancementModes = ints(60, 8);
        d.colourMode = 2;
        d.pageSize = new int[] {210, 297};
        d.brightness = -20;
        d.contrast = 35;
        d.maxThreadsInOneTask = 1;
        d.scaleDownThreshold = 1000;
        d.minQuadrilateralAreaRatio = 12;
        d.expectedDocumentsCount = 2;
    }

    @Test
    void aNewObjectHoldsTheDefaultsOfATemplateThatSetsNothing() {
        SimplifiedOrvantaSettings defaults = new SimplifiedOrvantaSettings();
        assertNotNull(defaults.roi);
        assertEquals(4, defaults.roi.points.length);
        assertEquals(defaults, router.getSimplifiedSettings("Default"));
        assertEquals(defaults.hashCode(), router.getSimplifiedSettings("Default").hashCode());

        // The built-in templates differ where they set something.
        assertEquals(2, router.getSimplifiedSettings("ReadBarcodes").maxParallelTasks);
        assertEquals(20000, router.getSimplifiedSettings("ReadTextLines").timeout);
        assertEquals(1, router.getSimplifiedSettings("NormalizeDocument").outputOriginalImage);
    }

    @ParameterizedTest
    @ValueSource(strings = {"Default", "ReadBarcodes", "ReadTextLines", "NormalizeDocument"})
    void everyBuiltInTemplateTakesEveryField(String name) {
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings(name);
        changeEveryField(settings);
        assertNotEquals(settings, router.getSimplifiedSettings(name));

        router.updateSettings(name, settings);
        assertEquals(settings, router.getSimplifiedSettings(name));

        // The change shows in the template's text, and only there.
        String text = router.outputSettings(name);
        for (String expected : List.of("\"MinResultConfidence\": 40", "\"Id\": 7", "\"BF_CODE_128\"",
                "\"LineStringRegExPattern\": \"^[0-9]{3}$\"", "\"PageSize\": [\n")) {
            assertTrue(text.contains(expected), expected + " in " + text);
        }
        try (OrvantaRouter fresh = new OrvantaRouter()) {
            for (int i = 0; i < router.getParameterTemplateCount(); i++) {
                String other = router.getParameterTemplateName(i);
                if (!other.equals(name)) {
                    assertEquals(fresh.outputSettings(other), router.outputSettings(other), other);
                }
            }
        }
    }

    // Settings text and simplified settings are one view of the template, both ways.
    @Test
    void theTextAndTheSimplifiedSettingsShowEachOther() {
        assertEquals(0, router.initSettings("{\"Templates\": [{\"Name\": \"T\", \"Timeout\": 321,"
                + " \"BarcodeReaderSettings\": {\"BarcodeFormatIds\": [\"BF_QR_CODE\"], \"BarcodeTextRegExPattern\": \"x+\"},"
                + " \"DocumentNormalizerSettings\": {\"PageSize\": [5]}}]}").getErrorCode());
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("T");
        assertEquals(321, settings.timeout);
        assertEquals(QR_CODE, settings.barcodeSettings.barcodeFormatIds);
        assertEquals("x+", settings.barcodeSettings.barcodeTextRegExPattern);
        assertArrayEquals(new int[] {5, 0}, settings.documentSettings.pageSize);

        changeEveryField(settings);
        router.updateSettings("T", settings);
        try (OrvantaRouter reader = new OrvantaRouter()) {
            assertEquals(0, reader.initSettings(router.outputSettings("T")).getErrorCode());
            assertEquals(settings, reader.getSimplifiedSettings("T"));
        }
    }

    @Test
    void aNullOrEmptyNameIsTheCapturingTemplate() {
        router.switchCapturingTemplate("ReadTextLines");
        assertEquals(router.getSimplifiedSettings("ReadTextLines"), router.getSimplifiedSettings(null));
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("");
        settings.timeout = 4242;
        router.updateSettings(null, settings);
        assertEquals(4242, router.getSimplifiedSettings("ReadTextLines").timeout);

        OrvantaException e = assertThrows(OrvantaException.class, () -> router.getSimplifiedSettings("Nope"));
        assertEquals(-10036, e.getErrorCode());
        e = assertThrows(OrvantaException.class, () -> router.updateSettings("Nope", settings));
        assertEquals(-10036, e.getErrorCode());
        assertEquals("The template \"Nope\" is not found.", e.getMessage());
    }

    static Stream<Arguments> failingSettings() {
        List<Arguments> cases = new ArrayList<>();
        cases.add(Arguments.of("null region", (Consumer<SimplifiedOrvantaSettings>) s -> s.roi = null,
                NullPointerException.class, "jQuadrilateral is null"));
        cases.add(Arguments.of("region of three points",
                (Consumer<SimplifiedOrvantaSettings>) s -> s.roi.points = new Point[] {new Point(), new Point(),
                    new Point()},
                IllegalArgumentException.class, "Java array has 3 elements, at least 4 are required"));
        cases.add(Arguments.of("region with a point missing",
                (Consumer<SimplifiedOrvantaSettings>) s -> s.roi.points[2] = null, NullPointerException.class, null));
        cases.add(Arguments.of("U+0000 in the barcode pattern",
                (Consumer<SimplifiedOrvantaSettings>) s -> s.barcodeSettings.barcodeTextRegExPattern = "a\u0000b",
                IllegalArgumentException.class, "barcodeTextRegExPattern holds U+0000"));
        cases.add(Arguments.of("U+0000 in the label pattern",
                (Consumer<SimplifiedOrvantaSettings>) s -> s.labelSettings.lineStringRegExPattern = "\u0000",
                IllegalArgumentException.class, "lineStringRegExPattern holds U+0000"));
        cases.add(Arguments.of("confidence out of range",
                (Consumer<SimplifiedOrvantaSettings>) s -> s.barcodeSettings.minResultConfidence = 101,
                OrvantaException.class,
                "\"MinResultConfidence\" of \"BarcodeReaderSettings\" of template \"ReadBarcodes\" is out of range."));
        cases.add(Arguments.of("no regular expression",
                (Consumer<SimplifiedOrvantaSettings>) s -> s.barcodeSettings.barcodeTextRegExPattern = "(ab",
                OrvantaException.class, null));
        cases.add(Arguments.of("percent beyond 100",
                (Consumer<SimplifiedOrvantaSettings>) s -> {
                    s.roiMeasuredInPercentage = 1;
                    s.roi = quad(0, 0, 150, 0, 150, 100, 0, 100);
                },
                OrvantaException.class, null));
        return cases.stream();
    }

    // Nothing that fails to convert reaches the SDK, and nothing the SDK refuses changes a template.
    @ParameterizedTest(name = "{0}")
    @MethodSource("failingSettings")
    void aFailedUpdateLeavesEveryTemplateAsItWas(String what, Consumer<SimplifiedOrvantaSettings> spoil,
            Class<? extends RuntimeException> raised, String message) {
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("ReadBarcodes");
        changeEveryField(settings);
        spoil.accept(settings);
        String before = router.outputSettings(null, true);
        RuntimeException e = assertThrows(raised, () -> router.updateSettings("ReadBarcodes", settings));
        if (message != null) {
            assertEquals(message, e.getMessage());
        }
        if (e instanceof OrvantaException) {
            assertEquals(-10038, ((OrvantaException) e).getErrorCode());
        }
        assertEquals(before, router.outputSettings(null, true));
    }

    @Test
    void aTemplateNameHoldingUPlus0000IsRefused() {
        String before = router.outputSettings(null, true);
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> router.getSimplifiedSettings("Default\u0000x"));
        assertEquals("templateName holds U+0000", e.getMessage());
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("Default");
        settings.timeout = 1;
        e = assertThrows(IllegalArgumentException.class, () -> router.updateSettings("Default\u0000x", settings));
        assertEquals("templateName holds U+0000", e.getMessage());
        assertEquals(before, router.outputSettings(null, true));
    }

    @Test
    void noSettingsIsRefused() {
        NullPointerException e = assertThrows(NullPointerException.class, () -> router.updateSettings("Default", null));
        assertEquals("jSettings is null", e.getMessage());
    }

    static Stream<Arguments> texts() {
        String a252 = "a".repeat(252);
        return Stream.of(
                Arguments.of("a".repeat(300), "a".repeat(255)),
                // 300 characters of one and three bytes: the euro sign that would end at byte 256 goes.
                Arguments.of("a\u20AC".repeat(150), "a\u20AC".repeat(63) + "a"),
                Arguments.of(a252 + "bc\u00E9", a252 + "bc"),
                Arguments.of(a252 + "\uD83D\uDE00", a252),
                Arguments.of("a".repeat(251) + "\uD83D\uDE00x", "a".repeat(251) + "\uD83D\uDE00"));
    }

    // The pattern reaches the template cut at byte 255 and at a whole character.
    @ParameterizedTest
    @MethodSource("texts")
    void aLongPatternIsCutAtAWholeCharacter(String pattern, String kept) {
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("Default");
        settings.barcodeSettings.barcodeTextRegExPattern = pattern;
        settings.labelSettings.characterModelName = "m".repeat(100);
        router.updateSettings("Default", settings);
        SimplifiedOrvantaSettings back = router.getSimplifiedSettings("Default");
        assertEquals(kept, back.barcodeSettings.barcodeTextRegExPattern);
        assertEquals("m".repeat(63), back.labelSettings.characterModelName);
    }

    @Test
    void modeArraysAreCutOrFilledToTheirSlots() {
        SimplifiedOrvantaSettings settings = router.getSimplifiedSettings("Default");
        settings.barcodeSettings.deblurModes = ints(1, 12);
        settings.barcodeSettings.localizationModes = new int[] {7, 8, 9};
        settings.barcodeSettings.grayscaleTransformationModes = null;
        settings.documentSettings.pageSize = new int[] {5};
        router.updateSettings("Default", settings);
        SimplifiedOrvantaSettings back = router.getSimplifiedSettings("Default");
        assertArrayEquals(ints(1, 10), back.barcodeSettings.deblurModes);
        assertArrayEquals(new int[] {7, 8, 9, 0, 0, 0, 0, 0}, back.barcodeSettings.localizationModes);
        assertArrayEquals(new int[8], back.barcodeSettings.grayscaleTransformationModes);
        assertArrayEquals(new int[] {5, 0}, back.documentSettings.pageSize);
    }

    // --- equality: each field of each class counts ---

    static Stream<Arguments> settingsClasses() {
        return Stream.of(
                Arguments.of((Supplier<Object>) SimplifiedOrvantaSettings::new),
                Arguments.of((Supplier<Object>) SimplifiedBarcodeReaderSettings::new),
                Arguments.of((Supplier<Object>) SimplifiedLabelRecognizerSettings::new),
                Arguments.of((Supplier<Object>) SimplifiedDocumentNormalizerSettings::new));
    }

    // Another value for a field: numbers step, arrays and texts change, objects go.
    private static void change(Object object, Field field) throws IllegalAccessException {
        Class<?> type = field.getType();
        if (type == int.class) {
            field.setInt(object, field.getInt(object) + 1);
        } else if (type == long.class) {
            field.setLong(object, field.getLong(object) ^ 1);
        } else if (type == int[].class) {
            int[] values = ((int[]) field.get(object)).clone();
            values[values.length - 1]++;
            field.set(object, values);
        } else if (type == String.class) {
            field.set(object, field.get(object) + "x");
        } else {
            field.set(object, null);
        }
    }

    @ParameterizedTest
    @MethodSource("settingsClasses")
    void everyFieldTakesPartInEquality(Supplier<Object> make) throws IllegalAccessException {
        Object reference = make.get();
        assertEquals(reference, make.get());
        assertEquals(reference.hashCode(), make.get().hashCode());
        for (Field field : reference.getClass().getFields()) {
            if (Modifier.isStatic(field.getModifiers())) {
                continue;
            }
            Object changed = make.get();
            change(changed, field);
            assertNotEquals(reference, changed, field.getName());
            assertNotEquals(changed, reference, field.getName());
        }
    }

    @Test
    void regionsCompareByTheirPointsAndId() {
        SimplifiedOrvantaSettings a = new SimplifiedOrvantaSettings();
        SimplifiedOrvantaSettings b = new SimplifiedOrvantaSettings();
        b.roi = quad(0, 0, 100, 0, 100, 100, 0, 100);
        assertEquals(a, b);
        assertEquals(a.hashCode(), b.hashCode());
        b.roi.points[3].set(0, 99);
        assertNotEquals(a, b);
        b.roi = quad(0, 0, 100, 0, 100, 100, 0, 100);
        b.roi.id = 1;
        assertNotEquals(a, b);
        b.roi = quad(0, 0, 100, 0, 100, 100, 0, 100);
        b.roi.points[1] = null;
        assertNotEquals(a, b);
        // Hashing a region with a point missing does not fail.
        b.hashCode();
    }
}
