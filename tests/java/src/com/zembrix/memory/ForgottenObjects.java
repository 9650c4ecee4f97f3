package com.zembrix.memory;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.intermediate_results.ColourImageUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.pul.IntermediateResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.utility.ImageIO;
import com.zembrix.utility.ImageProcessor;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * A child JVM that makes many objects holding large native images and forgets them all, never
 * closing one; it prints its peak resident size, in kB, as its last line.
 */
public final class ForgottenObjects {
    // An A4 page at 150 dpi, three bytes a pixel: about 6.5 MB of native pixels an object.
    static final int WIDTH = 1240;
    static final int HEIGHT = 1754;

    /** What each round makes and forgets. */
    public enum Kind {
        /** A capture's result, holding the original image. */
        CAPTURED_RESULTS,
        /** The items of such results, each result closed at once. */
        ORIGINAL_IMAGE_ITEMS,
        /** An image read from the bytes of a PNG file, whose pixels stay native. */
        READ_IMAGES,
        /** An image that the image processor makes, whose pixels stay native. */
        PROCESSED_IMAGES,
        /** The colour image unit that an intermediate-result receiver gets at each capture. */
        COLOUR_IMAGE_UNITS,
    }

    private ForgottenObjects() {
    }

    public static void main(String[] args) throws Exception {
        Kind kind = Kind.valueOf(args[0]);
        int rounds = Integer.parseInt(args[1]);
        ImageData page = page();
        switch (kind) {
            case CAPTURED_RESULTS, ORIGINAL_IMAGE_ITEMS -> {
                OrvantaRouter router = new OrvantaRouter();
                router.initSettings("{\"Templates\": [{\"Name\": \"Keep\", \"OutputOriginalImage\": 1}]}");
                for (int round = 0; round < rounds; round++) {
                    if (kind == Kind.CAPTURED_RESULTS) {
                        router.capture(page, "Keep");
                    } else {
                        try (var result = router.capture(page, "Keep")) {
                            result.getItem(0);
                        }
                    }
                }
            }
            case READ_IMAGES -> {
                byte[] png = png();
                ImageIO io = new ImageIO();
                for (int round = 0; round < rounds; round++) {
                    io.readFromMemory(png);
                }
            }
            case PROCESSED_IMAGES -> {
                ImageProcessor processor = new ImageProcessor();
                for (int round = 0; round < rounds; round++) {
                    processor.adjustBrightness(page, 10);
                }
            }
            case COLOUR_IMAGE_UNITS -> {
                OrvantaRouter router = new OrvantaRouter();
                IntermediateResultReceiver forgetting = new IntermediateResultReceiver() {
                    @Override
                    public void onColourImageUnitReceived(ColourImageUnit unit, IntermediateResultExtraInfo info) {
                        // Forgotten.
                    }
                };
                forgetting.getObservationParameters().setObservedResultUnitTypes(IntermediateResultUnitType.IRUT_COLOUR_IMAGE);
                forgetting.getObservationParameters().addObservedTask("task-Default");
                router.getIntermediateResultManager().addResultReceiver(forgetting);
                for (int round = 0; round < rounds; round++) {
                    router.capture(page, "Default").close();
                }
            }
            default -> throw new IllegalArgumentException(kind.name());
        }
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmHWM:")) {
                System.out.println(line.replaceAll("\\D", ""));
            }
        }
    }

    // A page with some structure, so that its PNG is small and its pixels are not all alike.
    static ImageData page() {
        byte[] bytes = new byte[WIDTH * 3 * HEIGHT];
        for (int index = 0; index < bytes.length; index++) {
            bytes[index] = (byte) ((index / 3 % WIDTH) ^ (index / (3 * WIDTH)));
        }
        return new ImageData(bytes, WIDTH, HEIGHT, WIDTH * 3, ImagePixelFormat.IPF_RGB_888, 0, null);
    }

    static byte[] png() throws Exception {
        BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) {
                image.setRGB(x, y, ((x ^ y) & 0xff) * 0x010101);
            }
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        javax.imageio.ImageIO.write(image, "png", out);
        return out.toByteArray();
    }
}
