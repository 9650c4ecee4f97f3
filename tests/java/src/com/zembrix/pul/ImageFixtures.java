package com.zembrix.pul;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.ImageTag;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.util.List;
import java.util.Random;
import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageWriteParam;
import javax.imageio.ImageWriter;
import javax.imageio.stream.ImageOutputStream;

/** Test images written with the JDK's codecs, and the pixels the SDK is expected to give back. */
final class ImageFixtures {
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    static final int RGB_888 = ImagePixelFormat.IPF_RGB_888;
    static final int ARGB_8888 = ImagePixelFormat.IPF_ARGB_8888;

    private ImageFixtures() {
    }

    /** Colour noise over a gradient, so that every byte position matters. */
    static BufferedImage colourImage(int width, int height, long seed) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        Random random = new Random(seed);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int r = (x * 255 / Math.max(1, width - 1)) ^ (random.nextInt(32));
                int g = (y * 255 / Math.max(1, height - 1)) ^ (random.nextInt(32));
                int b = random.nextInt(256);
                image.setRGB(x, y, (r & 0xFF) << 16 | (g & 0xFF) << 8 | b);
            }
        }
        return image;
    }

    static BufferedImage grayImage(int width, int height, long seed) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_BYTE_GRAY);
        Random random = new Random(seed);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                image.getRaster().setSample(x, y, 0, random.nextInt(256));
            }
        }
        return image;
    }

    static BufferedImage translucentImage(int width, int height, long seed) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        Random random = new Random(seed);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                image.setRGB(x, y, random.nextInt());
            }
        }
        return image;
    }

    static byte[] encode(BufferedImage image, String format) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            if (!ImageIO.write(image, format, out)) {
                throw new IllegalStateException("no " + format + " writer for this image");
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return out.toByteArray();
    }

    /** A TIFF with one page per image, in order. */
    static byte[] encodeTiff(List<BufferedImage> pages) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageWriter writer = ImageIO.getImageWritersByFormatName("tiff").next();
        try (ImageOutputStream stream = ImageIO.createImageOutputStream(out)) {
            writer.setOutput(stream);
            writer.prepareWriteSequence(null);
            for (BufferedImage page : pages) {
                writer.writeToSequence(new IIOImage(page, null, null), null);
            }
            writer.endWriteSequence();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } finally {
            writer.dispose();
        }
        return out.toByteArray();
    }

    /** A progressive JPEG whose frame header claims the given sizes instead of the image's own. */
    static byte[] progressiveJpegClaiming(BufferedImage image, int width, int height) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageWriter writer = ImageIO.getImageWritersByFormatName("jpeg").next();
        try (ImageOutputStream stream = ImageIO.createImageOutputStream(out)) {
            writer.setOutput(stream);
            ImageWriteParam param = writer.getDefaultWriteParam();
            param.setProgressiveMode(ImageWriteParam.MODE_DEFAULT);
            writer.write(null, new IIOImage(image, null, null), param);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } finally {
            writer.dispose();
        }
        byte[] jpeg = out.toByteArray();
        for (int i = 2; i + 8 < jpeg.length; i++) {
            // SOF2: length (2), precision (1), height (2), width (2).
            if ((jpeg[i] & 0xFF) == 0xFF && (jpeg[i + 1] & 0xFF) == 0xC2) {
                jpeg[i + 5] = (byte) (height >>> 8);
                jpeg[i + 6] = (byte) height;
                jpeg[i + 7] = (byte) (width >>> 8);
                jpeg[i + 8] = (byte) width;
                return jpeg;
            }
        }
        throw new IllegalStateException("no progressive frame header");
    }

    /**
     * The JPEG, still whole, with the marker 0xFF {@code marker} put halfway into the data of its
     * first scan, past the segments before it (walked by their lengths) and clear of any 0xFF.
     */
    static byte[] withMarkerInScanData(byte[] jpeg, byte marker) {
        int at = 2;
        while ((jpeg[at + 1] & 0xFF) != 0xDA) {
            at += 2 + ((jpeg[at + 2] & 0xFF) << 8 | jpeg[at + 3] & 0xFF);
        }
        int data = at + 2 + ((jpeg[at + 2] & 0xFF) << 8 | jpeg[at + 3] & 0xFF);
        int middle = data + (jpeg.length - 2 - data) / 2;
        while ((jpeg[middle - 1] & 0xFF) == 0xFF) {
            middle++;
        }
        byte[] damaged = new byte[jpeg.length + 2];
        System.arraycopy(jpeg, 0, damaged, 0, middle);
        damaged[middle] = (byte) 0xFF;
        damaged[middle + 1] = marker;
        System.arraycopy(jpeg, middle, damaged, middle + 2, jpeg.length - middle);
        return damaged;
    }

    /** What the JDK's own decoder reads from encoded bytes. */
    static BufferedImage decode(byte[] encoded) {
        try {
            return ImageIO.read(new ByteArrayInputStream(encoded));
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** The offset of a TIFF's second image directory. */
    static int secondTiffDirectory(byte[] tiff) {
        int first = tiffInt(tiff, 4, 4);
        int entries = tiffInt(tiff, first, 2);
        return tiffInt(tiff, first + 2 + 12 * entries, 4);
    }

    /** Sets the value of a one-valued SHORT or LONG entry of the directory at {@code directory}. */
    static void setTiffEntry(byte[] tiff, int directory, int tag, int value) {
        int entries = tiffInt(tiff, directory, 2);
        for (int i = 0; i < entries; i++) {
            int entry = directory + 2 + 12 * i;
            if (tiffInt(tiff, entry, 2) == tag) {
                int size = tiffInt(tiff, entry + 2, 2) == 3 ? 2 : 4;
                boolean little = tiff[0] == 'I';
                for (int b = 0; b < size; b++) {
                    int shift = 8 * (little ? b : size - 1 - b);
                    tiff[entry + 8 + b] = (byte) (value >>> shift);
                }
                return;
            }
        }
        throw new IllegalArgumentException("no tag " + tag);
    }

    private static int tiffInt(byte[] tiff, int offset, int size) {
        boolean little = tiff[0] == 'I';
        int value = 0;
        for (int b = 0; b < size; b++) {
            int shift = 8 * (little ? b : size - 1 - b);
            value |= (tiff[offset + b] & 0xFF) << shift;
        }
        return value;
    }

    /** The SDK's pixels of an image: gray, R G B, or A R G B bytes, rows without padding. */
    static ImageData pixels(BufferedImage image, int format, ImageTag tag) {
        int width = image.getWidth();
        int height = image.getHeight();
        int channels = format == GRAYSCALED ? 1 : format == RGB_888 ? 3 : 4;
        byte[] bytes = new byte[width * height * channels];
        int i = 0;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                if (format == GRAYSCALED) {
                    bytes[i++] = (byte) image.getRaster().getSample(x, y, 0);
                    continue;
                }
                int argb = image.getRGB(x, y);
                if (format == ARGB_8888) {
                    bytes[i++] = (byte) (argb >>> 24);
                }
                bytes[i++] = (byte) (argb >> 16);
                bytes[i++] = (byte) (argb >> 8);
                bytes[i++] = (byte) argb;
            }
        }
        return new ImageData(bytes, width, height, width * channels, format, 0, tag);
    }
}
