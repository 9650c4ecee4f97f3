package com.zembrix.test;

import java.awt.Transparency;
import java.awt.color.ColorSpace;
import java.awt.image.BufferedImage;
import java.awt.image.ComponentColorModel;
import java.awt.image.DataBuffer;
import java.awt.image.WritableRaster;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.Map;
import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageTypeSpecifier;
import javax.imageio.ImageWriteParam;
import javax.imageio.ImageWriter;
import javax.imageio.metadata.IIOInvalidTreeException;
import javax.imageio.metadata.IIOMetadata;
import javax.imageio.plugins.bmp.BMPImageWriteParam;
import javax.imageio.plugins.tiff.BaselineTIFFTagSet;
import javax.imageio.plugins.tiff.TIFFDirectory;
import javax.imageio.plugins.tiff.TIFFField;
import javax.imageio.stream.ImageOutputStream;

/**
 * Image files written with the JDK's codecs that store a picture otherwise than as it is shown: a
 * BMP stored top down, a TIFF page in any of the eight orientations, a PNG of 16 bits a sample, and
 * a progressive JPEG whose last scan is repeated.
 */
public final class StoredPictures {
    private StoredPictures() {
    }

    private static byte[] write(ImageWriter writer, BufferedImage image, ImageWriteParam param, IIOMetadata metadata) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (ImageOutputStream stream = ImageIO.createImageOutputStream(out)) {
            writer.setOutput(stream);
            writer.write(null, new IIOImage(image, null, metadata), param);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } finally {
            writer.dispose();
        }
        return out.toByteArray();
    }

    /**
     * The picture in each way this class stores it but as a JPEG, by name: a BMP stored top down,
     * a PNG of 16 bits a sample and a TIFF page in each orientation, in order.
     */
    public static Map<String, byte[]> storedEveryWay(BufferedImage shown) {
        Map<String, byte[]> files = new LinkedHashMap<>();
        files.put("bmp stored top down", topDownBmp(shown));
        files.put("png of 16 bits a sample", sixteenBitPng(shown));
        for (int orientation = 1; orientation <= 8; orientation++) {
            files.put("tiff in orientation " + orientation, tiffInOrientation(shown, orientation));
        }
        return files;
    }

    /** The picture as an RGB PNG of 16 bits a sample, each 8-bit sample v stored as v * 257. */
    public static byte[] sixteenBitPng(BufferedImage shown) {
        ComponentColorModel model = new ComponentColorModel(ColorSpace.getInstance(ColorSpace.CS_sRGB), false, false,
                Transparency.OPAQUE, DataBuffer.TYPE_USHORT);
        WritableRaster raster = model.createCompatibleWritableRaster(shown.getWidth(), shown.getHeight());
        for (int y = 0; y < shown.getHeight(); y++) {
            for (int x = 0; x < shown.getWidth(); x++) {
                int rgb = shown.getRGB(x, y);
                raster.setPixel(x, y, new int[] {(rgb >> 16 & 0xFF) * 257, (rgb >> 8 & 0xFF) * 257, (rgb & 0xFF) * 257});
            }
        }
        ImageWriter writer = ImageIO.getImageWritersByFormatName("png").next();
        return write(writer, new BufferedImage(model, raster, false, null), null, null);
    }

    /** The picture as a BMP whose rows are stored from the top down (a negative height). */
    public static byte[] topDownBmp(BufferedImage shown) {
        ImageWriter writer = ImageIO.getImageWritersByFormatName("bmp").next();
        BMPImageWriteParam param = (BMPImageWriteParam) writer.getDefaultWriteParam();
        param.setTopDown(true);
        return write(writer, shown, param, null);
    }

    /**
     * The picture as a TIFF page stored in orientation 1 to 8, which a viewer turns back: 2 to 4
     * mirror it or turn it half round, 5 to 8 store it across, a row for each column shown.
     */
    public static byte[] tiffInOrientation(BufferedImage shown, int orientation) {
        int width = shown.getWidth();
        int height = shown.getHeight();
        boolean across = orientation >= 5;
        // Whether the first stored row is the bottom (1-4) or right side (5-8) shown, and the first
        // stored column the right side (1-4) or bottom (5-8).
        boolean rowFromEnd = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
        boolean columnFromEnd = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
        int storedWidth = across ? height : width;
        int storedHeight = across ? width : height;
        BufferedImage stored = new BufferedImage(storedWidth, storedHeight, shown.getType());
        for (int row = 0; row < storedHeight; row++) {
            for (int column = 0; column < storedWidth; column++) {
                int first = rowFromEnd ? storedHeight - 1 - row : row;
                int second = columnFromEnd ? storedWidth - 1 - column : column;
                stored.setRGB(column, row, across ? shown.getRGB(first, second) : shown.getRGB(second, first));
            }
        }
        ImageWriter writer = ImageIO.getImageWritersByFormatName("tiff").next();
        ImageWriteParam param = writer.getDefaultWriteParam();
        IIOMetadata metadata = writer.getDefaultImageMetadata(new ImageTypeSpecifier(stored), param);
        TIFFDirectory directory;
        try {
            directory = TIFFDirectory.createFromMetadata(metadata);
        } catch (IIOInvalidTreeException e) {
            throw new IllegalStateException(e);
        }
        directory.addTIFFField(new TIFFField(
                BaselineTIFFTagSet.getInstance().getTag(BaselineTIFFTagSet.TAG_ORIENTATION), orientation));
        return write(writer, stored, param, directory.getAsMetadata());
    }

    /**
     * The picture as a progressive JPEG whose last scan is repeated until the file holds
     * {@code scans} scans: a few bytes each, which a decoder reads as a scan of the whole image.
     */
    public static byte[] progressiveJpegOfScans(BufferedImage picture, int scans) {
        ImageWriter writer = ImageIO.getImageWritersByFormatName("jpeg").next();
        ImageWriteParam param = writer.getDefaultWriteParam();
        param.setProgressiveMode(ImageWriteParam.MODE_DEFAULT);
        byte[] written = write(writer, picture, param, null);
        // Stuffed data never holds 0xFF 0xDA: the last one starts the last scan, which runs to
        // the end marker.
        int held = 0;
        int last = 0;
        for (int at = 0; at + 1 < written.length; at++) {
            if ((written[at] & 0xFF) == 0xFF && (written[at + 1] & 0xFF) == 0xDA) {
                held++;
                last = at;
            }
        }
        int end = written.length - 2;
        int scanLength = end - last;
        byte[] bytes = Arrays.copyOf(written, end + (scans - held) * scanLength + 2);
        for (int at = end; held < scans; held++, at += scanLength) {
            System.arraycopy(written, last, bytes, at, scanLength);
        }
        bytes[bytes.length - 2] = (byte) 0xFF;
        bytes[bytes.length - 1] = (byte) 0xD9;
        return bytes;
    }
}
