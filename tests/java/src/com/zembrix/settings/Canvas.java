package com.zembrix.settings;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.test.BarcodeControl;
import java.util.Arrays;

/** A white grayscale image onto which barcodes encoded at test time are put. */
final class Canvas {
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;

    final int width;
    final int height;
    private final byte[] pixels;

    Canvas(int width, int height) {
        this.width = width;
        this.height = height;
        pixels = new byte[width * height];
        Arrays.fill(pixels, (byte) 0xFF);
    }

    /** The symbol with its top left corner at (x, y), each pixel made a square of `scale` pixels. */
    Canvas put(BarcodeControl.Image symbol, int x, int y, int scale) {
        for (int row = 0; row < symbol.height * scale; row++) {
            for (int column = 0; column < symbol.width * scale; column++) {
                pixels[(y + row) * width + x + column] = symbol.pixels[(row / scale) * symbol.width + column / scale];
            }
        }
        return this;
    }

    /** Bars of a linear symbol, '1' for a dark module, from (x, y) down `barHeight` rows. */
    Canvas bars(String modules, int x, int y, int moduleWidth, int barHeight) {
        for (int i = 0; i < modules.length(); i++) {
            if (modules.charAt(i) != '1') {
                continue;
            }
            for (int row = y; row < y + barHeight; row++) {
                Arrays.fill(pixels, row * width + x + i * moduleWidth, row * width + x + (i + 1) * moduleWidth, (byte) 0);
            }
        }
        return this;
    }

    ImageData image() {
        return new ImageData(pixels, width, height, width, GRAYSCALED, 0, null);
    }

    /** The modules of a linear symbol's image, read along its middle row, with `count` modules. */
    static String modules(BarcodeControl.Image symbol, int count) {
        int row = symbol.height / 2 * symbol.width;
        int first = 0;
        while ((symbol.pixels[row + first] & 0xFF) > 127) {
            first++;
        }
        int last = symbol.width - 1;
        while ((symbol.pixels[row + last] & 0xFF) > 127) {
            last--;
        }
        double module = (last - first + 1) / (double) count;
        StringBuilder bits = new StringBuilder();
        for (int i = 0; i < count; i++) {
            int x = first + (int) ((i + 0.5) * module);
            bits.append((symbol.pixels[row + x] & 0xFF) > 127 ? '0' : '1');
        }
        return bits.toString();
    }
}
