package com.zembrix.pdf;

import com.zembrix.kex.BarcodeFormat;
import com.zembrix.test.BarcodeControl;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.zip.Deflater;
import javax.imageio.IIOImage;
import javax.imageio.ImageIO;
import javax.imageio.ImageWriteParam;
import javax.imageio.ImageWriter;
import javax.imageio.stream.ImageOutputStream;

/**
 * PDF documents written at test time: objects placed in the order they are put, each under the
 * number given, a cross-reference table of them, and where each object lies in the file.
 */
final class Pdf {
    private final Map<Integer, byte[]> bodies = new LinkedHashMap<>();
    private int last;

    /** A number for an object to be put later. */
    int reserve() {
        return ++last;
    }

    /** Puts the object under a number from {@link #reserve()}. */
    void put(int number, String body) {
        put(number, latin(body));
    }

    void put(int number, byte[] body) {
        bodies.put(number, body);
    }

    /** Puts the object under the next number. */
    int add(String body) {
        return add(latin(body));
    }

    int add(byte[] body) {
        int number = reserve();
        put(number, body);
        return number;
    }

    /** A stream object of the data, with the dictionary's entries besides its length. */
    static byte[] stream(String dictionary, byte[] data) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        out.writeBytes(latin("<< " + dictionary + " /Length " + data.length + " >>\nstream\n"));
        out.writeBytes(data);
        out.writeBytes(latin("\nendstream"));
        return out.toByteArray();
    }

    static byte[] stream(String dictionary, String data) {
        return stream(dictionary, latin(data));
    }

    static byte[] latin(String text) {
        return text.getBytes(StandardCharsets.ISO_8859_1);
    }

    /**
     * A written document: its bytes and, for each object number, where the object starts, where its
     * stream's data starts (where its body ends, for an object of no stream), where what follows its
     * data starts, and where it ends.
     */
    static final class Written {
        final byte[] bytes;
        final Map<Integer, int[]> spans;

        Written(byte[] bytes, Map<Integer, int[]> spans) {
            this.bytes = bytes;
            this.spans = spans;
        }

        /** The first {@code length} bytes. */
        byte[] cut(int length) {
            return Arrays.copyOf(bytes, length);
        }

        /**
         * The length nearest {@code length} at which the file ends between objects or inside a
         * stream's data. MuPDF opens no file that ends inside an object's dictionary, so a file cut
         * there is one cut before that object; one cut after a stream's data is one cut after its
         * object.
         */
        int snap(int length) {
            for (int[] span : spans.values()) {
                if (span[0] <= length && length < span[3]) {
                    return length < span[1] ? span[0] : length >= span[2] ? span[3] : length;
                }
            }
            return length;
        }
    }

    /** The document whose catalogue is {@code root}. */
    Written write(int root) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        out.writeBytes(latin("%PDF-1.4\n"));
        Map<Integer, int[]> spans = new LinkedHashMap<>();
        for (Map.Entry<Integer, byte[]> object : bodies.entrySet()) {
            int start = out.size();
            out.writeBytes(latin(object.getKey() + " 0 obj\n"));
            byte[] body = object.getValue();
            int data = out.size() + body.length;
            int after = data;
            String text = new String(body, StandardCharsets.ISO_8859_1);
            int stream = text.indexOf(">>\nstream\n");
            if (stream >= 0 && text.endsWith("\nendstream")) {
                data = out.size() + stream + ">>\nstream\n".length();
                after = out.size() + body.length - "\nendstream".length();
            }
            out.writeBytes(body);
            out.writeBytes(latin("\nendobj\n"));
            spans.put(object.getKey(), new int[] {start, data, after, out.size()});
        }
        int xref = out.size();
        StringBuilder table = new StringBuilder("xref\n0 " + (last + 1) + "\n0000000000 65535 f \n");
        for (int number = 1; number <= last; number++) {
            int[] span = spans.get(number);
            table.append(span == null ? "0000000000 00000 f \n" : String.format("%010d 00000 n \n", span[0]));
        }
        table.append("trailer\n<< /Size ").append(last + 1).append(" /Root ").append(root)
                .append(" 0 R >>\nstartxref\n").append(xref).append("\n%%EOF\n");
        out.writeBytes(latin(table.toString()));
        return new Written(out.toByteArray(), spans);
    }

    // --- pages of a Code 128 ---

    /** A Code 128 of the text as the reference writer draws it: gray pixels, a quiet zone around. */
    static BarcodeControl.Image code128(String text) {
        return BarcodeControl.encodeText(BarcodeFormat.BF_CODE_128, text, 400, 100);
    }

    /** How a page's image is stored. */
    enum Encoding {
        RAW(""), FLATE("/Filter /FlateDecode"), DCT("/Filter /DCTDecode");

        final String filter;

        Encoding(String filter) {
            this.filter = filter;
        }

        byte[] encode(BarcodeControl.Image image) {
            switch (this) {
            case FLATE:
                return deflated(image.pixels);
            case DCT:
                return jpeg(image);
            default:
                return image.pixels;
            }
        }
    }

    static byte[] deflated(byte[] raw) {
        Deflater deflater = new Deflater(9);
        deflater.setInput(raw);
        deflater.finish();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        while (!deflater.finished()) {
            out.write(buffer, 0, deflater.deflate(buffer));
        }
        deflater.end();
        return out.toByteArray();
    }

    /** A baseline gray JPEG of the image, at the best quality. */
    static byte[] jpeg(BarcodeControl.Image image) {
        BufferedImage gray = new BufferedImage(image.width, image.height, BufferedImage.TYPE_BYTE_GRAY);
        gray.getRaster().setDataElements(0, 0, image.width, image.height, image.pixels);
        return jpeg(gray, false);
    }

    static byte[] jpeg(BufferedImage image, boolean progressive) {
        ImageWriter writer = ImageIO.getImageWritersByFormatName("jpeg").next();
        ImageWriteParam parameter = writer.getDefaultWriteParam();
        parameter.setCompressionMode(ImageWriteParam.MODE_EXPLICIT);
        parameter.setCompressionQuality(1.0f);
        if (progressive) {
            parameter.setProgressiveMode(ImageWriteParam.MODE_DEFAULT);
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (ImageOutputStream stream = ImageIO.createImageOutputStream(out)) {
            writer.setOutput(stream);
            writer.write(null, new IIOImage(image, null, null), parameter);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } finally {
            writer.dispose();
        }
        return out.toByteArray();
    }

    /** The image XObject of the symbol, stored as the encoding says. */
    static byte[] imageObject(BarcodeControl.Image symbol, Encoding encoding) {
        return imageObject(symbol, encoding, 1.0);
    }

    /** As {@link #imageObject(BarcodeControl.Image, Encoding)}, of the first share of its data only. */
    static byte[] imageObject(BarcodeControl.Image symbol, Encoding encoding, double kept) {
        byte[] data = encoding.encode(symbol);
        return stream("/Type /XObject /Subtype /Image /Width " + symbol.width + " /Height " + symbol.height
                + " /ColorSpace /DeviceGray /BitsPerComponent 8 " + encoding.filter,
                Arrays.copyOf(data, (int) (data.length * kept)));
    }

    /**
     * One page of the Code 128 of "page 1" drawn as an image stored as the encoding says, of which
     * the stream holds the first share only; the document is whole around it.
     */
    static Written onePageOfCutImage(Encoding encoding, double kept) {
        Pdf pdf = new Pdf();
        int catalog = pdf.reserve();
        int tree = pdf.reserve();
        int page = pdf.reserve();
        pdf.put(catalog, "<< /Type /Catalog /Pages " + tree + " 0 R >>");
        pdf.put(tree, "<< /Type /Pages /Kids [" + page + " 0 R] /Count 1 >>");
        BarcodeControl.Image symbol = code128("page 1");
        int image = pdf.add(imageObject(symbol, encoding, kept));
        int content = pdf.add(stream("", imageContent(symbol)));
        pdf.put(page, "<< /Type /Page /Parent " + tree + " 0 R /MediaBox [0 0 " + symbol.width + " " + symbol.height
                + "] /Resources << /XObject << /Im0 " + image + " 0 R >> >> /Contents " + content + " 0 R >>");
        return pdf.write(catalog);
    }

    /** The content that draws the symbol's image /Im0 over a page as many points as it has pixels. */
    static String imageContent(BarcodeControl.Image symbol) {
        return "q " + symbol.width + " 0 0 " + symbol.height + " 0 0 cm /Im0 Do Q";
    }

    /**
     * The content that draws the symbol's bars as filled rectangles, one point a pixel: the dark runs
     * of its middle row, as high as the symbol's dark rows.
     */
    static String barsContent(BarcodeControl.Image symbol) {
        int middle = symbol.height / 2;
        int first = 0;
        while (first < symbol.width - 1 && !dark(symbol, first, middle)) {
            first++;
        }
        // The rows of the first bar.
        int top = middle;
        while (top > 0 && dark(symbol, first, top - 1)) {
            top--;
        }
        int bottom = middle;
        while (bottom < symbol.height - 1 && dark(symbol, first, bottom + 1)) {
            bottom++;
        }
        StringBuilder content = new StringBuilder("0 g\n");
        int x = 0;
        while (x < symbol.width) {
            if (!dark(symbol, x, middle)) {
                x++;
                continue;
            }
            int start = x;
            while (x < symbol.width && dark(symbol, x, middle)) {
                x++;
            }
            // PDF counts from the bottom.
            content.append(start).append(' ').append(symbol.height - 1 - bottom).append(' ').append(x - start)
                    .append(' ').append(bottom - top + 1).append(" re f\n");
        }
        return content.toString();
    }

    private static boolean dark(BarcodeControl.Image symbol, int x, int y) {
        return Byte.toUnsignedInt(symbol.pixels[y * symbol.width + x]) < 128;
    }

    /** How one page of a document of Code 128s is drawn. */
    enum Drawing {
        IMAGE, BARS
    }

    /**
     * A document of one Code 128 a page, holding "page N" for page N, each drawn as given; the
     * catalogue and the page tree come first, then each page's objects, its page object before its
     * content and image ({@code pageFirst}) or after them. {@code pages} maps each page (from 1) to
     * its objects' numbers, its page object first.
     */
    static Written codes(List<Drawing> drawings, Encoding encoding, boolean pageFirst, List<List<Integer>> pages) {
        Pdf pdf = new Pdf();
        int catalog = pdf.reserve();
        int tree = pdf.reserve();
        pdf.put(catalog, "<< /Type /Catalog /Pages " + tree + " 0 R >>");
        List<int[]> numbers = new ArrayList<>();
        StringBuilder kids = new StringBuilder();
        for (int index = 0; index < drawings.size(); index++) {
            int page = pdf.reserve();
            int content = pdf.reserve();
            int image = drawings.get(index) == Drawing.IMAGE ? pdf.reserve() : 0;
            numbers.add(new int[] {page, content, image});
            kids.append(page).append(" 0 R ");
        }
        pdf.put(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + drawings.size() + " >>");
        for (int index = 0; index < drawings.size(); index++) {
            BarcodeControl.Image symbol = code128("page " + (index + 1));
            int[] objects = numbers.get(index);
            boolean image = objects[2] != 0;
            String resources = image ? " /Resources << /XObject << /Im0 " + objects[2] + " 0 R >> >>" : "";
            String page = "<< /Type /Page /Parent " + tree + " 0 R /MediaBox [0 0 " + symbol.width + " "
                    + symbol.height + "]" + resources + " /Contents " + objects[1] + " 0 R >>";
            byte[] content = stream("", image ? imageContent(symbol) : barsContent(symbol));
            if (pageFirst) {
                pdf.put(objects[0], page);
            }
            pdf.put(objects[1], content);
            if (image) {
                pdf.put(objects[2], imageObject(symbol, encoding));
            }
            if (!pageFirst) {
                pdf.put(objects[0], page);
            }
            List<Integer> own = new ArrayList<>(List.of(objects[0], objects[1]));
            if (image) {
                own.add(objects[2]);
            }
            pages.add(own);
        }
        return pdf.write(catalog);
    }
    // --- page trees ---

    /** One page of the Code 128 of "page 1" drawn as an image, its tree claiming {@code count} pages. */
    static Written onePageCounting(long count) {
        Pdf pdf = new Pdf();
        int catalog = pdf.reserve();
        int tree = pdf.reserve();
        int page = pdf.reserve();
        pdf.put(catalog, "<< /Type /Catalog /Pages " + tree + " 0 R >>");
        pdf.put(tree, "<< /Type /Pages /Kids [" + page + " 0 R] /Count " + count + " >>");
        BarcodeControl.Image symbol = code128("page 1");
        int image = pdf.add(imageObject(symbol, Encoding.FLATE));
        int content = pdf.add(stream("", imageContent(symbol)));
        pdf.put(page, "<< /Type /Page /Parent " + tree + " 0 R /MediaBox [0 0 " + symbol.width + " " + symbol.height
                + "] /Resources << /XObject << /Im0 " + image + " 0 R >> >> /Contents " + content + " 0 R >>");
        return pdf.write(catalog);
    }

    /** The page that the trees below name: one point a side, blank. */
    private static int blankPage(Pdf pdf, int parent) {
        int content = pdf.add(stream("", ""));
        return pdf.add("<< /Type /Page /Parent " + parent + " 0 R /MediaBox [0 0 1 1] /Contents " + content
                + " 0 R >>");
    }

    /**
     * A tree of {@code depth} levels of page-tree nodes, each naming the node below it twice, the
     * last naming one blank page twice: 2^depth pages, each node's count telling its share.
     */
    static Written fanningOut(int depth) {
        Pdf pdf = new Pdf();
        int catalog = pdf.reserve();
        int[] nodes = new int[depth];
        for (int level = 0; level < depth; level++) {
            nodes[level] = pdf.reserve();
        }
        pdf.put(catalog, "<< /Type /Catalog /Pages " + nodes[0] + " 0 R >>");
        int page = blankPage(pdf, nodes[depth - 1]);
        for (int level = 0; level < depth; level++) {
            int kid = level + 1 < depth ? nodes[level + 1] : page;
            String parent = level == 0 ? "" : " /Parent " + nodes[level - 1] + " 0 R";
            pdf.put(nodes[level], "<< /Type /Pages" + parent + " /Kids [" + kid + " 0 R " + kid + " 0 R] /Count "
                    + (1L << (depth - level)) + " >>");
        }
        return pdf.write(catalog);
    }

    /** A page tree of {@code kids} kids, each the same blank page. */
    static Written kidsNamingOnePage(int kids) {
        Pdf pdf = new Pdf();
        int catalog = pdf.reserve();
        int tree = pdf.reserve();
        pdf.put(catalog, "<< /Type /Catalog /Pages " + tree + " 0 R >>");
        int page = blankPage(pdf, tree);
        String kid = page + " 0 R ";
        pdf.put(tree, "<< /Type /Pages /Kids [" + kid.repeat(kids) + "] /Count " + kids + " >>");
        return pdf.write(catalog);
    }

    // --- pages past the bounds that a page's drawing is metered by ---

    /**
     * A Letter page of one page object and one content stream, the extra objects numbered from 5 on;
     * with {@code thenCode}, a second page after it of the Code 128 of "page 2".
     */
    private static Written letterPage(boolean thenCode, String resources, String content, String... extra) {
        Pdf pdf = new Pdf();
        int catalog = pdf.reserve();
        int tree = pdf.reserve();
        int page = pdf.reserve();
        int stream = pdf.reserve();
        pdf.put(catalog, "<< /Type /Catalog /Pages " + tree + " 0 R >>");
        pdf.put(page, "<< /Type /Page /Parent " + tree + " 0 R /MediaBox [0 0 612 792] /Resources << " + resources
                + " >> /Contents " + stream + " 0 R >>");
        pdf.put(stream, stream("", content));
        for (String object : extra) {
            pdf.add(object);
        }
        String kids = page + " 0 R";
        if (thenCode) {
            BarcodeControl.Image symbol = code128("page 2");
            int image = pdf.add(imageObject(symbol, Encoding.FLATE));
            int drawing = pdf.add(stream("", imageContent(symbol)));
            int second = pdf.add("<< /Type /Page /Parent " + tree + " 0 R /MediaBox [0 0 " + symbol.width + " "
                    + symbol.height + "] /Resources << /XObject << /Im0 " + image + " 0 R >> >> /Contents " + drawing
                    + " 0 R >>");
            kids += " " + second + " 0 R";
        }
        pdf.put(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + (thenCode ? 2 : 1) + " >>");
        return pdf.write(catalog);
    }

    /**
     * One text object showing {@code count} glyphs of Helvetica at 1000 points, each over the last;
     * with {@code thenCode}, a page of a Code 128 after it.
     */
    static Written overlappingGlyphs(int count, boolean thenCode) {
        // W is 944 thousandths of an em wide in Helvetica: as much spacing back keeps each on the last.
        return letterPage(thenCode, "/Font << /F 5 0 R >>",
                "BT /F 1000 Tf -944 Tc 0 g -200 -100 Td (" + "W".repeat(count) + ") Tj ET",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    }

    /** A progressive gray JPEG of 16 by 16 pixels whose frame claims {@code side} by {@code side}. */
    static byte[] jpegClaiming(int side) {
        BufferedImage checks = new BufferedImage(16, 16, BufferedImage.TYPE_BYTE_GRAY);
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 16; x++) {
                checks.getRaster().setSample(x, y, 0, (x + y) % 2 != 0 ? 255 : 0);
            }
        }
        byte[] jpeg = jpeg(checks, true);
        // The frame's marker, its length, its precision, then its height and width.
        for (int at = 2; at + 8 < jpeg.length; at++) {
            int marker = Byte.toUnsignedInt(jpeg[at + 1]);
            if (Byte.toUnsignedInt(jpeg[at]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
                for (int sideAt : new int[] {at + 5, at + 7}) {
                    jpeg[sideAt] = (byte) (side >> 8);
                    jpeg[sideAt + 1] = (byte) side;
                }
                break;
            }
        }
        return jpeg;
    }

    /**
     * A glyph of a Type 3 font that draws a JPEG claiming {@code side} pixels a side, shown once;
     * with {@code thenCode}, a page of a Code 128 after it.
     */
    static Written type3GlyphOfJpeg(int side, boolean thenCode) {
        String charProc = new String(stream("", "0 0 d0 q 1000 0 0 1000 0 0 cm /I Do Q"), StandardCharsets.ISO_8859_1);
        String image = new String(stream("/Type /XObject /Subtype /Image /Width " + side + " /Height " + side
                + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", jpegClaiming(side)),
                StandardCharsets.ISO_8859_1);
        return letterPage(thenCode, "/Font << /F 5 0 R >>", "BT /F 500 Tf 50 100 Td (a) Tj ET",
                "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                        + "/CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
                        + "/FirstChar 97 /LastChar 97 /Widths [1000] /Resources << /XObject << /I 7 0 R >> >> >>",
                charProc, image);
    }
}
