package com.zembrix.fetchers;

import com.zembrix.core.basic_structures.CapturedResultItemType;
import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.ImageTag;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.test.BarcodeControl;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageWriteParam;
import javax.imageio.ImageWriter;
import javax.imageio.stream.ImageOutputStream;

/** Barcode images and files of every type the fetchers read, made at test time, and a receiver that records them. */
final class Fixtures {
    static final long QR_CODE = BarcodeFormat.BF_QR_CODE;
    static final int GRAYSCALED = ImagePixelFormat.IPF_GRAYSCALED;
    static final int BARCODE = CapturedResultItemType.CRIT_BARCODE;
    /** The side of the symbols, in pixels; a PDF page is as many points wide. */
    static final int SIDE = 240;

    private Fixtures() {
    }

    static BarcodeControl.Image symbol(String text) {
        return BarcodeControl.encodeText(QR_CODE, text, SIDE, SIDE);
    }

    static ImageData image(String text) {
        BarcodeControl.Image symbol = symbol(text);
        return new ImageData(symbol.pixels, symbol.width, symbol.height, symbol.width, GRAYSCALED, 0, null);
    }

    static BufferedImage buffered(String text) {
        BarcodeControl.Image symbol = symbol(text);
        BufferedImage image = new BufferedImage(symbol.width, symbol.height, BufferedImage.TYPE_BYTE_GRAY);
        image.getRaster().setDataElements(0, 0, symbol.width, symbol.height, symbol.pixels);
        return image;
    }

    /** An image file of one page, in a format the JDK writes: png, jpeg, bmp or gif. */
    static byte[] encoded(String format, String text) {
        BufferedImage image = buffered(text);
        if (format.equals("bmp") || format.equals("jpeg")) {
            BufferedImage rgb = new BufferedImage(image.getWidth(), image.getHeight(), BufferedImage.TYPE_INT_RGB);
            rgb.getGraphics().drawImage(image, 0, 0, null);
            image = rgb;
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            if (!ImageIO.write(image, format, out)) {
                throw new IllegalStateException("no writer for " + format);
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return out.toByteArray();
    }

    /** A TIFF of one page a text. */
    static byte[] tiff(String... texts) {
        List<BufferedImage> pages = new ArrayList<>();
        for (String text : texts) {
            pages.add(buffered(text));
        }
        return tiff(pages, null);
    }

    /**
     * A TIFF of one page a text whose pages of the given indices no reader decodes: their
     * compression is a scheme that TIFF does not define.
     */
    static byte[] tiffWithUndecodablePages(Set<Integer> undecodable, String... texts) {
        byte[] tiff = tiff(texts);
        ByteBuffer bytes = ByteBuffer.wrap(tiff).order(tiff[0] == 'I' ? ByteOrder.LITTLE_ENDIAN : ByteOrder.BIG_ENDIAN);
        final int compression = 259;
        int directory = bytes.getInt(4);
        for (int page = 0; directory != 0; page++) {
            int entries = Short.toUnsignedInt(bytes.getShort(directory));
            for (int entry = 0; entry < entries; entry++) {
                int at = directory + 2 + 12 * entry;
                if (Short.toUnsignedInt(bytes.getShort(at)) == compression && undecodable.contains(page)) {
                    // A SHORT, the first half of the entry's value field.
                    bytes.putShort(at + 8, (short) 0x7F01);
                }
            }
            directory = bytes.getInt(directory + 2 + 12 * entries);
        }
        return tiff;
    }

    /**
     * A TIFF of {@code count} pages of one colour, {@code side} pixels a side, a byte a pixel of a
     * palette, Deflate-compressed: a few kilobytes a page in the file, read as RGB, three bytes a
     * pixel.
     */
    static byte[] wideTiff(int count, int side) {
        BufferedImage plain = new BufferedImage(side, side, BufferedImage.TYPE_BYTE_INDEXED);
        return tiff(Collections.nCopies(count, plain), "Deflate");
    }

    // The pages, each compressed as `compression` says (null: the writer's default).
    private static byte[] tiff(List<BufferedImage> pages, String compression) {
        ImageWriter writer = ImageIO.getImageWritersByFormatName("tiff").next();
        ImageWriteParam parameter = null;
        if (compression != null) {
            parameter = writer.getDefaultWriteParam();
            parameter.setCompressionMode(ImageWriteParam.MODE_EXPLICIT);
            parameter.setCompressionType(compression);
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (ImageOutputStream stream = ImageIO.createImageOutputStream(out)) {
            writer.setOutput(stream);
            writer.prepareWriteSequence(null);
            for (BufferedImage page : pages) {
                writer.writeToSequence(new IIOImage(page, null, null), parameter);
            }
            writer.endWriteSequence();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } finally {
            writer.dispose();
        }
        return out.toByteArray();
    }

    /**
     * A PDF of one page a text, each page {@code points} wide and high and filled by the symbol, an
     * uncompressed gray image.
     */
    static byte[] pdf(int points, String... texts) {
        List<byte[]> pages = new ArrayList<>();
        for (String text : texts) {
            BarcodeControl.Image symbol = symbol(text);
            ByteArrayOutputStream image = new ByteArrayOutputStream();
            write(image, "<< /Type /XObject /Subtype /Image /Width " + symbol.width + " /Height " + symbol.height
                    + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " + symbol.pixels.length + " >>\nstream\n");
            image.writeBytes(symbol.pixels);
            write(image, "\nendstream");
            pages.add(image.toByteArray());
        }
        return pdf(points, points, pages);
    }

    /** A PDF of {@code count} empty pages, {@code width} by {@code height} points. */
    static byte[] blankPdf(int count, int width, int height) {
        return pdf(width, height, Collections.nCopies(count, null));
    }

    // Pages of the sizes, each filled by its image object, or empty for null.
    private static byte[] pdf(int width, int height, List<byte[]> images) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        List<Integer> offsets = new ArrayList<>();
        int objects = 2 + 3 * images.size();
        write(out, "%PDF-1.4\n");
        offsets.add(out.size());
        write(out, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
        StringBuilder kids = new StringBuilder();
        for (int page = 0; page < images.size(); page++) {
            kids.append(3 + 3 * page).append(" 0 R ");
        }
        offsets.add(out.size());
        write(out, "2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + images.size() + " >>\nendobj\n");
        for (int page = 0; page < images.size(); page++) {
            int first = 3 + 3 * page;
            byte[] image = images.get(page);
            offsets.add(out.size());
            String resources = image == null ? "" : " /Resources << /XObject << /Im0 " + (first + 2) + " 0 R >> >>";
            write(out, first + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height + "]"
                    + resources + " /Contents " + (first + 1) + " 0 R >>\nendobj\n");
            String content = image == null ? "" : "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q";
            offsets.add(out.size());
            write(out, (first + 1) + " 0 obj\n<< /Length " + content.length() + " >>\nstream\n" + content
                    + "\nendstream\nendobj\n");
            offsets.add(out.size());
            write(out, (first + 2) + " 0 obj\n");
            if (image == null) {
                write(out, "null");
            } else {
                out.writeBytes(image);
            }
            write(out, "\nendobj\n");
        }
        int xref = out.size();
        StringBuilder table = new StringBuilder("xref\n0 " + (objects + 1) + "\n0000000000 65535 f \n");
        for (int offset : offsets) {
            table.append(String.format("%010d 00000 n \n", offset));
        }
        table.append("trailer\n<< /Size ").append(objects + 1).append(" /Root 1 0 R >>\nstartxref\n").append(xref)
                .append("\n%%EOF\n");
        write(out, table.toString());
        return out.toByteArray();
    }

    private static void write(ByteArrayOutputStream out, String text) {
        out.writeBytes(text.getBytes(StandardCharsets.ISO_8859_1));
    }

    static Path file(Path directory, String name, byte[] content) {
        try {
            Path path = directory.resolve(name);
            Files.createDirectories(path.getParent());
            return Files.write(path, content);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    /** What one captured result showed: where its image came from and the barcodes read. */
    static final class Seen implements Comparable<Seen> {
        final String path;
        final int page;
        final int pages;
        final String text;

        Seen(String path, int page, int pages, String text) {
            this.path = path;
            this.page = page;
            this.pages = pages;
            this.text = text;
        }

        @Override
        public int compareTo(Seen other) {
            return toString().compareTo(other.toString());
        }

        @Override
        public boolean equals(Object other) {
            return other instanceof Seen && toString().equals(other.toString());
        }

        @Override
        public int hashCode() {
            return toString().hashCode();
        }

        @Override
        public String toString() {
            return path + "#" + page + "/" + pages + "=" + text;
        }
    }

    static Seen seen(Path path, int page, int pages, String text) {
        return new Seen(path == null ? null : path.toString(), page, pages, text);
    }

    static Seen seen(ImageTag tag, String text) {
        if (tag == null) {
            return new Seen(null, 0, 0, text);
        }
        FileImageTag file = (FileImageTag) tag;
        return new Seen(file.filePath, file.pageNumber, file.totalPages, text);
    }

    /** The texts of a captured result's barcode items, in order. */
    static List<String> texts(CapturedResult result) {
        List<String> texts = new ArrayList<>();
        for (int index = 0; index < result.getItemsCount(); index++) {
            try (var item = result.getItem(index)) {
                if (item.getType() == BARCODE) {
                    texts.add(((BarcodeResultItem) item).getText());
                }
            }
        }
        return texts;
    }

    /** Records every captured result as what its tag says and the texts it holds, in arrival order. */
    static class Recorder extends CapturedResultReceiver {
        final List<Seen> results = Collections.synchronizedList(new ArrayList<>());
        final List<String> decoded = Collections.synchronizedList(new ArrayList<>());
        // The texts of each decoded-barcodes part, joined by "|".
        final List<String> decodedParts = Collections.synchronizedList(new ArrayList<>());

        @Override
        public void onCapturedResultReceived(CapturedResult result) {
            try (result) {
                results.add(seen(result.getOriginalImageTag(), String.join("|", texts(result))));
            }
        }

        @Override
        public void onDecodedBarcodesReceived(DecodedBarcodesResult result) {
            List<String> part = new ArrayList<>();
            try (result) {
                for (BarcodeResultItem item : result.getItems()) {
                    try (item) {
                        part.add(item.getText());
                    }
                }
            }
            decoded.addAll(part);
            decodedParts.add(String.join("|", part));
        }

        List<Seen> sorted() {
            List<Seen> copy = new ArrayList<>(results);
            Collections.sort(copy);
            return copy;
        }
    }
}
