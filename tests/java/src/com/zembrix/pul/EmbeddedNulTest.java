package com.zembrix.pul;

import static com.zembrix.pul.ImageFixtures.RGB_888;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.test.RouterControl;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * A string that reaches the SDK as a C string and holds U+0000 would reach it cut short at that
 * character, and one holding a lone surrogate (no UTF-16, so no UTF-8) with U+FFFD in its place,
 * the same as every other such string: it is refused, naming the argument, and the SDK is not called.
 */
class EmbeddedNulTest {
    private static final String SETTINGS = "{\"Templates\": [{\"Name\": \"Plain\"}]}";

    @TempDir
    static Path dir;

    private static Path png;
    private static Path settingsFile;
    private static byte[] pngBytes;

    private OrvantaRouter router;

    /** What one call is handed and what it does with it, on a router holding the one template "Plain". */
    interface Call {
        void run(OrvantaRouter router) throws Exception;
    }

    @BeforeAll
    static void writeFiles() throws IOException {
        pngBytes = ImageFixtures.encode(ImageFixtures.colourImage(32, 24, 7), "png");
        png = Files.write(dir.resolve("rgb.png"), pngBytes);
        settingsFile = Files.writeString(dir.resolve("settings.json"), "{\"Templates\": [{\"Name\": \"Other\"}]}");
    }

    @BeforeEach
    void createRouter() {
        router = new OrvantaRouter();
        assertEquals(0, router.initSettings(SETTINGS).getErrorCode());
    }

    @AfterEach
    void closeRouter() {
        router.close();
    }

    /** A character the SDK cannot be handed in a C string of UTF-8, and the message it is refused with. */
    static Stream<Arguments> calls() {
        return Stream.of("\u0000", "\uD800", "\uDFFF").flatMap(bad -> callsRefusing(bad,
                bad.equals("\u0000") ? "holds U+0000" : "holds a lone surrogate"));
    }

    private static Stream<Arguments> callsRefusing(String bad, String refusal) {
        // Each text, cut at the character (or with U+FFFD in its place), is one the call would accept.
        String file = dir.resolve("rgb.png") + bad + ".txt";
        String out = dir.resolve("out.json").toString();
        return Stream.of(
                Arguments.of("capture from a file", "filePath", (Call) r -> r.capture(file)),
                Arguments.of("capture from a file with a template", "templateName",
                        (Call) r -> r.capture(png.toString(), "Plain" + bad + "-other")),
                Arguments.of("capture from bytes", "templateName", (Call) r -> r.capture(pngBytes, "Plain" + bad + "x")),
                Arguments.of("capture from an image", "templateName", (Call) r -> r.capture(image("a.png"), "Plain" + bad)),
                Arguments.of("capture from an image with a file tag", "filePath",
                        (Call) r -> r.capture(image("/tmp/a.png" + bad + "b"), "Plain")),
                Arguments.of("multi-page capture from a file", "filePath", (Call) r -> r.captureMultiPages(file)),
                Arguments.of("multi-page capture from a file with a template", "templateName",
                        (Call) r -> r.captureMultiPages(png.toString(), "Plain" + bad + "x")),
                Arguments.of("multi-page capture from bytes", "templateName",
                        (Call) r -> r.captureMultiPages(pngBytes, bad + "Plain")),
                Arguments.of("settings text", "content",
                        (Call) r -> r.initSettings("{\"Templates\": [{\"Name\": \"Cut\"}]}" + bad + " trailing")),
                Arguments.of("settings file", "filePath",
                        (Call) r -> r.initSettingsFromFile(settingsFile + bad + ".bak")),
                Arguments.of("settings output", "templateName", (Call) r -> r.outputSettings("Plain" + bad + "x", true)),
                Arguments.of("settings output to a file", "filePath",
                        (Call) r -> r.outputSettingsToFile("Plain", out + bad + ".txt")),
                Arguments.of("settings output of a template to a file", "templateName",
                        (Call) r -> r.outputSettingsToFile("Plain" + bad + "x", out)),
                Arguments.of("template switch", "templateName", (Call) r -> r.switchCapturingTemplate("Plain" + bad + "x")),
                Arguments.of("deep-learning model buffer", "modelName",
                        (Call) r -> OrvantaRouter.appendDLModelBuffer("model" + bad + "x", new byte[] {1, 2}, 1)),
                Arguments.of("model buffer", "modelName",
                        (Call) r -> OrvantaRouter.appendModelBuffer("model" + bad + "x", new byte[] {1, 2}, 1)))
                .map(arguments -> Arguments.of(arguments.get()[0] + " (" + refusal + ")", arguments.get()[1],
                        arguments.get()[2], refusal));
    }

    private static ImageData image(String tagPath) {
        return ImageFixtures.pixels(ImageFixtures.colourImage(8, 8, 3), RGB_888, new FileImageTag(tagPath, 0, 1));
    }

    private List<String> templateNames() {
        List<String> names = new ArrayList<>();
        for (int i = 0; i < router.getParameterTemplateCount(); i++) {
            names.add(router.getParameterTemplateName(i));
        }
        return names;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("calls")
    void isRefusedNamingTheArgumentBeforeTheSdkIsCalled(String what, String argument, Call call, String refusal) {
        long results = RouterControl.liveCapturedResults();
        long arrays = RouterControl.liveCapturedResultArrays();
        IllegalArgumentException raised = assertThrows(IllegalArgumentException.class, () -> call.run(router));
        assertEquals(argument + " " + refusal, raised.getMessage());
        assertEquals(results, RouterControl.liveCapturedResults(), "no capture ran");
        assertEquals(arrays, RouterControl.liveCapturedResultArrays(), "no capture ran");
        assertEquals(List.of("Plain"), templateNames(), "the settings are as they were");
        assertFalse(Files.exists(dir.resolve("out.json")), "no settings were written");
    }
}
