package com.zembrix.pul;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.CapturedResultItemType;
import com.zembrix.kex.BarcodeFormat;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.test.BarcodeControl;
import com.zembrix.test.ChildJvm;
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A multi-page capture of more A4 pages than its results may keep, as a Java user makes it: every
 * page's barcode is read, the results keep their pages while these fit the 512 MiB budget, each
 * page past it has a result that reads as a success and says that its image is not kept, and the
 * capture holds the kept pages and little more, measured in a child JVM whose peak resident memory
 * is its own.
 */
class KeptPagesTest {
    private static final int PAGES = 44;
    // A4 at 300 dpi: 2480 by 3509 pixels, three bytes each.
    private static final long PAGE_BYTES = 2480L * 3509 * 3;
    private static final long BUDGET = 1L << 29;
    // The pages kept, a page and its rendering beside them, the JVM; AddressSanitizer's shadow.
    private static final long BOUND_MIB = 1024;
    private static final long CHILD_SECONDS = 600;

    @TempDir
    Path root;

    @Test
    void everyPageIsReadAndThoseNotKeptSaySo() throws Exception {
        Path document = Files.write(root.resolve("a4.pdf"), a4Pages(PAGES));
        List<String> command = ChildJvm.command(List.of("-Xmx256m"), Child.class, document.toString());
        ChildJvm.Run run = ChildJvm.run(command, root.resolve("child.log"), CHILD_SECONDS);
        String output = run.output;
        assertTrue(run.ended, "the child did not end");
        assertEquals(0, run.exitValue, output);

        Matcher runs = Pattern.compile("(\\S+) from (\\S+): (\\d+) results, (\\d+) read, (\\d+) kept, (\\d+) told")
                .matcher(output);
        int seen = 0;
        while (runs.find()) {
            seen++;
            String capture = runs.group(1) + " from " + runs.group(2);
            boolean keeps = runs.group(1).equals("NormalizeDocument");
            int kept = Integer.parseInt(runs.group(5));
            assertEquals(PAGES, Integer.parseInt(runs.group(3)), capture);
            assertEquals(PAGES, Integer.parseInt(runs.group(4)), capture + ": pages whose barcode was read");
            if (keeps) {
                assertEquals(PAGES, kept + Integer.parseInt(runs.group(6)), capture + ": kept or told");
                assertTrue(kept * PAGE_BYTES <= BUDGET && (kept + 2) * PAGE_BYTES > BUDGET, capture + ": " + kept + " kept");
            } else {
                assertEquals(0, kept, capture);
                assertEquals(0, Integer.parseInt(runs.group(6)), capture);
            }
        }
        assertEquals(3, seen, output);
        Matcher peak = Pattern.compile("peak (\\d+) kB").matcher(output);
        assertTrue(peak.find(), output);
        long peakMib = Long.parseLong(peak.group(1)) / 1024;
        assertTrue(peakMib <= BOUND_MIB, "peak " + peakMib + " MiB");
    }

    /**
     * A4 pages, each showing a QR code of "page N" an inch from its top left corner, an
     * uncompressed gray image.
     */
    static byte[] a4Pages(int count) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        List<Integer> offsets = new ArrayList<>();
        write(out, "%PDF-1.4\n");
        StringBuilder kids = new StringBuilder();
        for (int page = 0; page < count; page++) {
            kids.append(3 + 3 * page).append(" 0 R ");
        }
        List<String> objects = new ArrayList<>(List.of("<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [" + kids + "] /Count " + count + " >>"));
        List<byte[]> images = new ArrayList<>();
        for (int page = 0; page < count; page++) {
            int first = 3 + 3 * page;
            BarcodeControl.Image symbol = BarcodeControl.encodeText(BarcodeFormat.BF_QR_CODE, "page " + (page + 1),
                    300, 300);
            objects.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /I "
                    + (first + 2) + " 0 R >> >> /Contents " + (first + 1) + " 0 R >>");
            // 300 pixels are 72 points; PDF counts from the bottom left corner.
            String content = "q 72 0 0 72 72 698 cm /I Do Q";
            objects.add("<< /Length " + content.length() + " >>\nstream\n" + content + "\nendstream");
            objects.add("<< /Type /XObject /Subtype /Image /Width " + symbol.width + " /Height " + symbol.height
                    + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " + symbol.pixels.length + " >>\nstream\n");
            images.add(symbol.pixels);
        }
        for (int index = 0; index < objects.size(); index++) {
            offsets.add(out.size());
            write(out, (index + 1) + " 0 obj\n" + objects.get(index));
            // Every third object from the fifth is an image's dictionary, its pixels follow.
            if (index >= 4 && (index - 4) % 3 == 0) {
                out.writeBytes(images.get((index - 4) / 3));
                write(out, "\nendstream");
            }
            write(out, "\nendobj\n");
        }
        int xref = out.size();
        StringBuilder table = new StringBuilder("xref\n0 " + (objects.size() + 1) + "\n0000000000 65535 f \n");
        for (int offset : offsets) {
            table.append(String.format("%010d 00000 n \n", offset));
        }
        table.append("trailer\n<< /Size ").append(objects.size() + 1).append(" /Root 1 0 R >>\nstartxref\n")
                .append(xref).append("\n%%EOF\n");
        write(out, table.toString());
        return out.toByteArray();
    }

    private static void write(ByteArrayOutputStream out, String text) {
        out.writeBytes(text.getBytes(StandardCharsets.ISO_8859_1));
    }

    /**
     * Captures every page of the document (argument 0) with the built-in template that keeps them,
     * from the file and from its bytes, and with the default template from the file; prints what
     * each capture's results showed, then the peak resident memory.
     */
    public static final class Child {
        private Child() {
        }

        public static void main(String[] args) throws Exception {
            Path document = Path.of(args[0]);
            try (OrvantaRouter router = new OrvantaRouter()) {
                report("NormalizeDocument", "file", router.captureMultiPages(document.toString(), "NormalizeDocument"));
                report("NormalizeDocument", "bytes",
                        router.captureMultiPages(Files.readAllBytes(document), "NormalizeDocument"));
                report("Default", "file", router.captureMultiPages(document.toString(), "Default"));
            }
            System.out.println("peak " + ChildJvm.peakKilobytes() + " kB");
        }

        // Read: the page's own barcode, with success. Kept: its original image. Told: no image, and
        // a message saying why, with success.
        private static void report(String template, String road, CapturedResult[] results) {
            int read = 0;
            int kept = 0;
            int told = 0;
            for (int page = 0; page < results.length; page++) {
                try (CapturedResult result = results[page];
                        DecodedBarcodesResult barcodes = result.getDecodedBarcodesResult()) {
                    boolean success = result.getErrorCode() == ErrorCode.EC_OK;
                    if (success && barcodes != null && barcodes.getItemsCount() == 1) {
                        try (var item = barcodes.getItem(0)) {
                            read += item.getText().equals("page " + (page + 1)) ? 1 : 0;
                        }
                    }
                    boolean image = false;
                    for (CapturedResultItem item : result.getItems()) {
                        try (item) {
                            image |= item.getType() == CapturedResultItemType.CRIT_ORIGINAL_IMAGE;
                        }
                    }
                    String message = result.getErrorString();
                    if (image && success && message.isEmpty()) {
                        kept++;
                    } else if (!image && success && message.contains("original image is not kept")) {
                        told++;
                    } else if (!image && !message.isEmpty()) {
                        System.out.println("page " + (page + 1) + ": " + result.getErrorCode() + " " + message);
                    }
                }
            }
            System.out.println(template + " from " + road + ": " + results.length + " results, " + read + " read, "
                    + kept + " kept, " + told + " told");
        }
    }
}
