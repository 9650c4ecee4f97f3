package com.zembrix.pul;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class OrvantaRouterTest {
    private static final List<String> BUILT_IN =
            List.of("Default", "ReadBarcodes", "ReadTextLines", "NormalizeDocument");
    private static final String TWO_TEMPLATES = "{\"Templates\": [{\"Name\": \"Fast\", \"Timeout\": 500},"
            + " {\"Name\": \"\u6162\ud83d\udc22\", \"MaxParallelTasks\": 1}]}";

    // Texts of the stand-in core for the codes whose message comes from the SDK's error string.
    private static final String INDEX_INVALID = "The index is invalid.";
    private static final String TEMPLATE_NAME_INVALID = "The template name is invalid.";
    private static final String NULL_POINTER = "Null pointer.";

    @TempDir
    Path dir;

    private OrvantaRouter router;

    @BeforeEach
    void createRouter() {
        router = new OrvantaRouter();
    }

    @AfterEach
    void closeRouter() {
        router.close();
    }

    private List<String> templateNames() {
        List<String> names = new ArrayList<>();
        for (int i = 0; i < router.getParameterTemplateCount(); i++) {
            names.add(router.getParameterTemplateName(i));
        }
        return names;
    }

    private static void assertSuccess(OrvantaError error) {
        assertEquals(0, error.getErrorCode());
        assertNull(error.getErrorString());
    }

    @Test
    void aNewRouterHasTheBuiltInTemplatesByIndex() {
        assertEquals(BUILT_IN, templateNames());
        for (int index : new int[] {-1, BUILT_IN.size(), Integer.MIN_VALUE}) {
            OrvantaException e = assertThrows(OrvantaException.class, () -> router.getParameterTemplateName(index));
            assertEquals(-10008, e.getErrorCode());
            assertEquals(INDEX_INVALID, e.getMessage());
        }
        assertEquals("3.0.10.1212", OrvantaRouterModule.getVersion());
    }

    @Test
    void initSettingsReplacesTheTemplatesAndKeepsTextOutsideTheBmp() {
        assertSuccess(router.initSettings(TWO_TEMPLATES));
        assertEquals(List.of("Fast", "\u6162\ud83d\udc22"), templateNames());

        router.resetSettings();
        assertEquals(BUILT_IN, templateNames());
    }

    static Stream<Arguments> warnings() {
        return Stream.of(
                Arguments.of(-10077, "{\"Templates\": [{\"Name\": \"A\", \"Colour\": 1}]}",
                        "Warning: the key \"Colour\" of template \"A\" is not supported and was ignored."),
                Arguments.of(-10077, "{\"Version\": 2, \"Templates\": [{\"Name\": \"A\"}]}",
                        "Warning: the key \"Version\" is not supported and was ignored."),
                Arguments.of(-10076, "{\"Templates\": [{\"Name\": \"A\", \"ModelNames\": [\"NeverAppended\"]}]}",
                        "Warning: the model \"NeverAppended\" of template \"A\" is not in any model buffer."));
    }

    @ParameterizedTest
    @MethodSource("warnings")
    void aWarningComesBackAsTheErrorObjectWithTheSdkMessageAndTheSettingsAreTaken(int code, String text,
            String message) throws IOException {
        OrvantaError error = router.initSettings(text);
        assertEquals(code, error.getErrorCode());
        assertEquals(message, error.getErrorString());
        assertEquals(List.of("A"), templateNames());

        router.resetSettings();
        Path file = Files.writeString(dir.resolve("warning.json"), text);
        error = router.initSettingsFromFile(file.toString());
        assertEquals(code, error.getErrorCode());
        assertEquals(message, error.getErrorString());
        assertEquals(List.of("A"), templateNames());
    }

    static Stream<Arguments> errors() {
        return Stream.of(
                Arguments.of("{\"Templates\": [", -10030, "Failed to parse JSON string at byte 16."),
                Arguments.of("{\"Templates\": [{\"Name\": \"A\", \"Timeout\": 1e500}]}", -10030,
                        "Failed to parse JSON string: a number is out of range."),
                Arguments.of("[]", -10031, "The settings must be a JSON object."),
                Arguments.of("{}", -10032, "The key \"Templates\" is missing."),
                Arguments.of("{\"Templates\": []}", -10033, "The settings define no template."),
                Arguments.of("{\"Templates\": [{\"Name\": \"A\"}, {\"Name\": \"A\"}]}", -10036,
                        "The template name \"A\" is used twice."),
                Arguments.of("{\"Templates\": [{\"Name\": \"A\", \"Timeout\": \"long\"}]}", -10031,
                        "\"Timeout\" of template \"A\" must be an integer."),
                Arguments.of("{\"Templates\": [{\"Name\": \"A\", \"OutputOriginalImage\": 2}]}", -10033,
                        "\"OutputOriginalImage\" of template \"A\" is out of range."),
                // Names that only a NUL told apart, which no C string could name again.
                Arguments.of("{\"Templates\": [{\"Name\": \"A\\u0000x\"}, {\"Name\": \"A\\u0000y\"}]}", -10036,
                        "The name holds a NUL character in the template at index 0."),
                Arguments.of(null, -10002, "The settings text is null."));
    }

    @ParameterizedTest
    @MethodSource("errors")
    void anErrorRaisesWithTheSdkBufferMessageAndChangesNothing(String text, int code, String message) {
        OrvantaException e = assertThrows(OrvantaException.class, () -> router.initSettings(text));
        assertEquals(code, e.getErrorCode());
        assertEquals(message, e.getMessage());
        assertEquals(BUILT_IN, templateNames());
    }

    // The parse once ended at a NUL byte and took the settings before it.
    @Test
    void aSettingsFileHoldingANulByteRaisesAndChangesNothing() throws IOException {
        byte[] settings = "{\"Templates\":[{\"Name\":\"A\"}]}\u0000}}}] this is not JSON {{{"
                .getBytes(StandardCharsets.UTF_8);
        Path file = Files.write(dir.resolve("nul.json"), settings);
        OrvantaException e = assertThrows(OrvantaException.class, () -> router.initSettingsFromFile(file.toString()));
        assertEquals(-10030, e.getErrorCode());
        assertEquals("Failed to parse JSON string at byte 29: it holds a NUL character.", e.getMessage());
        assertEquals(BUILT_IN, templateNames());
    }

    // Five thousand templates, written with every parameter, would be longer than settings may be:
    // neither writer makes that text, and the text of their set parameters reads back.
    @Test
    void settingsTooLongToReadBackAreNotWritten() throws IOException {
        StringBuilder settings = new StringBuilder("{\"Templates\": [");
        for (int i = 0; i < 5000; i++) {
            settings.append(i == 0 ? "" : ", ").append("{\"Name\": \"T").append(i).append("\"}");
        }
        assertSuccess(router.initSettings(settings.append("]}").toString()));
        Path path = dir.resolve("all.json");
        for (Executable write : List.<Executable>of(() -> router.outputSettings(null, true),
                () -> router.outputSettingsToFile(null, path.toString(), true))) {
            OrvantaException e = assertThrows(OrvantaException.class, write);
            assertEquals(-10038, e.getErrorCode());
        }
        assertFalse(Files.exists(path));

        router.outputSettingsToFile(null, path.toString());
        try (OrvantaRouter other = new OrvantaRouter()) {
            assertSuccess(other.initSettingsFromFile(path.toString()));
            assertEquals(5000, other.getParameterTemplateCount());
            assertEquals(router.outputSettings(null), other.outputSettings(null));
        }
    }

    @Test
    void aMissingSettingsFileRaisesWithTheBufferMessageNamingThePath() {
        String path = dir.resolve("n\u00e4he \ud83d\udcc4.json").toString();
        OrvantaException e = assertThrows(OrvantaException.class, () -> router.initSettingsFromFile(path));
        assertEquals(-10005, e.getErrorCode());
        assertEquals("The file is not found: " + path, e.getMessage());
        assertEquals(-10002, assertThrows(OrvantaException.class, () -> router.initSettingsFromFile(null))
                .getErrorCode());
    }

    // A device or a directory is refused before a byte is read: /dev/zero would never end.
    @Test
    void aSettingsFileThatIsNoRegularFileRaisesUnread() {
        for (String path : new String[] {"/dev/zero", dir.toString()}) {
            OrvantaException e = assertThrows(OrvantaException.class, () -> router.initSettingsFromFile(path));
            assertEquals(-10006, e.getErrorCode());
            assertEquals("The file type is not supported: " + path + " is not a regular file.", e.getMessage());
        }
        assertEquals(BUILT_IN, templateNames());
    }

    @Test
    void aLongBufferMessageIsCutAtAWholeCharacter() {
        // Far longer than the 1024-byte buffer, in characters of four UTF-8 bytes.
        String path = dir.resolve("\ud83d\udcc4".repeat(400)).toString();
        OrvantaException e = assertThrows(OrvantaException.class, () -> router.initSettingsFromFile(path));
        String expected = "The file is not found: " + path;
        String message = e.getMessage();
        assertTrue(expected.startsWith(message), message);
        assertTrue(message.getBytes(StandardCharsets.UTF_8).length <= 1023);
        assertTrue(message.getBytes(StandardCharsets.UTF_8).length > 1019);
        assertFalse(message.contains("\ufffd"));
    }

    @Test
    void outputWritesTheSetParametersOrAllOfThem() {
        String explicit = router.outputSettings("ReadBarcodes");
        assertTrue(explicit.contains("\"MaxParallelTasks\": 2"), explicit);
        assertFalse(explicit.contains("Timeout"), explicit);
        assertFalse(explicit.contains("\"Default\""), explicit);

        String full = router.outputSettings("ReadBarcodes", true);
        assertTrue(full.contains("\"Timeout\": 10000"), full);
        assertTrue(full.contains("\"ModelNames\": []"), full);
        assertEquals(explicit, router.outputSettings("ReadBarcodes", false));

        for (String all : new String[] {null, ""}) {
            String text = router.outputSettings(all);
            for (String name : BUILT_IN) {
                assertTrue(text.contains("\"" + name + "\""), text);
            }
        }

        OrvantaException e = assertThrows(OrvantaException.class, () -> router.outputSettings("Nope"));
        assertEquals(-10036, e.getErrorCode());
        assertEquals(TEMPLATE_NAME_INVALID, e.getMessage());
    }

    @Test
    void settingsWrittenToAFileReadBackAsTheSameTemplates() {
        assertSuccess(router.initSettings(TWO_TEMPLATES));
        String before = router.outputSettings(null);
        String path = dir.resolve("\u8bbe\u7f6e \ud83d\udd27.json").toString();
        router.outputSettingsToFile(null, path);

        try (OrvantaRouter other = new OrvantaRouter()) {
            assertSuccess(other.initSettingsFromFile(path));
            assertEquals(before, other.outputSettings(null));
        }

        // With the defaults written out, only the explicit parameters of the read-back differ.
        router.outputSettingsToFile("Fast", path, true);
        try (OrvantaRouter other = new OrvantaRouter()) {
            assertSuccess(other.initSettingsFromFile(path));
            assertEquals(List.of("Fast"), List.of(other.getParameterTemplateName(0)));
            assertEquals(router.outputSettings("Fast", true), other.outputSettings("Fast"));
        }

        String unwritable = dir.resolve("missing").resolve("settings.json").toString();
        OrvantaException e = assertThrows(OrvantaException.class, () -> router.outputSettingsToFile(null, unwritable));
        assertEquals(-10058, e.getErrorCode());
        assertEquals("Failed to save the file.", e.getMessage());
        assertThrows(OrvantaException.class, () -> router.outputSettingsToFile("Nope", path, true));
    }

    @Test
    void switchingTemplatesTakesItsMessageFromTheErrorString() {
        router.switchCapturingTemplate("ReadTextLines");
        OrvantaException e = assertThrows(OrvantaException.class, () -> router.switchCapturingTemplate("Nope"));
        assertEquals(-10036, e.getErrorCode());
        assertEquals(TEMPLATE_NAME_INVALID, e.getMessage());
        NullPointerException npe =
                assertThrows(NullPointerException.class, () -> router.switchCapturingTemplate(null));
        assertEquals("templateName is null", npe.getMessage());
    }

    @Test
    void modelBuffersAreKeptByNameAndAReplacementIsAWarning() {
        byte[] model = {1, 2, 3};
        assertEquals(0, OrvantaRouter.appendModelBuffer("RouterTestModel", model, 1));
        assertEquals(-10076, OrvantaRouter.appendModelBuffer("RouterTestModel", model, 1));
        OrvantaRouter.appendDLModelBuffer("RouterTestDLModel", model, 1);
        OrvantaRouter.appendDLModelBuffer("RouterTestDLModel", model, 1);

        String needsBoth = "{\"Templates\": [{\"Name\": \"M\", \"ModelNames\": [\"RouterTestModel\", "
                + "\"RouterTestDLModel\"]}]}";
        assertSuccess(router.initSettings(needsBoth));
        OrvantaRouter.clearDLModelBuffers();
        assertEquals(-10076, router.initSettings(needsBoth).getErrorCode());

        for (Runnable call : List.<Runnable>of(
                () -> OrvantaRouter.appendModelBuffer("RouterTestModel", null, 1),
                () -> OrvantaRouter.appendModelBuffer(null, model, 1),
                () -> OrvantaRouter.appendDLModelBuffer("RouterTestDLModel", null, 1))) {
            OrvantaException e = assertThrows(OrvantaException.class, call::run);
            assertEquals(-10002, e.getErrorCode());
            assertEquals(NULL_POINTER, e.getMessage());
        }
        OrvantaException e = assertThrows(OrvantaException.class,
                () -> OrvantaRouter.appendModelBuffer("", model, 1));
        assertEquals(-10038, e.getErrorCode());
    }

    @Test
    void aClosedRouterRaisesInstanceIsNullEverywhereAndClosesOnce() {
        router.close();
        router.close();
        List<Consumer<OrvantaRouter>> calls = List.of(
                r -> r.initSettings(TWO_TEMPLATES),
                r -> r.initSettingsFromFile("settings.json"),
                r -> r.outputSettings(null),
                r -> r.outputSettings(null, true),
                r -> r.outputSettingsToFile(null, "settings.json"),
                r -> r.getSimplifiedSettings("Default"),
                r -> r.updateSettings("Default", null),
                r -> r.resetSettings(),
                r -> r.getParameterTemplateCount(),
                r -> r.getParameterTemplateName(0),
                r -> r.switchCapturingTemplate(null));
        for (Consumer<OrvantaRouter> call : calls) {
            NullPointerException e = assertThrows(NullPointerException.class, () -> call.accept(router));
            assertEquals("instance is null", e.getMessage());
        }
    }

    @Test
    void routersKeepTheirOwnTemplates() {
        try (OrvantaRouter other = new OrvantaRouter()) {
            assertSuccess(other.initSettings(TWO_TEMPLATES));
            assertEquals(BUILT_IN, templateNames());
        }
    }
}
