package com.zembrix.exits;

import com.zembrix.test.ChildExits;
import com.zembrix.test.ChildJvm;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import java.util.Random;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Child JVMs halted while sixteen workers capture a folder, from the main thread and from a
 * callback, end cleanly: the process's exit destroys nothing that the workers still read. Before,
 * the sanitizer reported a read of the router's freed settings in about a third of the runs, and
 * the decoder's tables, freed under the workers, crashed about one run in five.
 */
class HaltTest {
    static final int RUNS = Integer.getInteger("zembrix.test.haltRuns", 20);
    static final int IMAGES = 300;
    static final int SIDE = 96;
    // The halt ends the process at once; the cap only fails one that lingers.
    static final long CAP_MILLIS = 5_000;

    @TempDir
    static Path folder;

    @BeforeAll
    static void writeTheFolder() throws IOException {
        Random random = new Random(45);
        for (int index = 0; index < IMAGES; index++) {
            BufferedImage image = new BufferedImage(SIDE, SIDE, BufferedImage.TYPE_BYTE_GRAY);
            byte[] pixels = new byte[SIDE * SIDE];
            random.nextBytes(pixels);
            image.getRaster().setDataElements(0, 0, SIDE, SIDE, pixels);
            ImageIO.write(image, "png", folder.resolve(String.format("image%03d.png", index)).toFile());
        }
    }

    @ParameterizedTest(name = "halted from {0}")
    @ValueSource(strings = {"main", "callback"})
    void aHaltWhileWorkersCaptureEndsCleanly(String from) throws Exception {
        ChildExits.endSoonAfterTheExit(ChildJvm.command(HaltWhileCapturing.class, from, folder.toString()), RUNS,
                CAP_MILLIS, ChildExits.CRASHES);
    }
}
