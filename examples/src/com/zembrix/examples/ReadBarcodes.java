package com.zembrix.examples;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.utility.DirectoryFetcher;
import java.io.BufferedOutputStream;
import java.io.FileOutputStream;
import java.io.FileDescriptor;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * Reads the barcodes in image files and prints, per file and page, each barcode's format, text
 * and location (its four corners, in pixels). A folder stands for the image files directly inside
 * it, in name order.
 *
 * <pre>java com.zembrix.examples.ReadBarcodes FILE_OR_FOLDER...</pre>
 *
 * <p>Each barcode is one line: its text (the symbol's bytes where they are UTF-8, NUL included,
 * else the text the reader decoded from the symbol's character set) is printed in double quotes
 * and escaped as a JSON string ({@code \"}, {@code \\}, {@code \n}, {@code \r}, {@code \t}, and
 * {@code \}{@code uXXXX} for the other control characters, U+0000 included, U+2028, U+2029 and
 * U+FFFD, which stands for bytes that could not be decoded), so the output splits back into
 * barcodes; paths are escaped alike. Output is UTF-8, each file's as soon as the file is read.
 * Errors go to standard error. Exits with 0 when every page was read, 1 when a file or page could
 * not be read, 2 without an argument.
 */
public final class ReadBarcodes {
    private ReadBarcodes() {
    }

    /**
     * Reads the files and folders given.
     *
     * @param args the paths of image files and folders
     */
    public static void main(String[] args) {
        if (args.length == 0) {
            System.err.println("usage: ReadBarcodes FILE_OR_FOLDER...");
            System.exit(2);
        }
        PrintStream out = utf8(FileDescriptor.out, false);
        PrintStream err = utf8(FileDescriptor.err, true);
        boolean failed = false;
        try (OrvantaRouter router = new OrvantaRouter()) {
            for (String arg : args) {
                for (String file : imageFiles(arg, err)) {
                    if (file == null) {
                        failed = true;
                        continue;
                    }
                    out.println(escape(file));
                    CapturedResult[] pages = router.captureMultiPages(file);
                    for (int page = 0; page < pages.length; page++) {
                        try (CapturedResult result = pages[page]) {
                            failed |= !printPage(file, pages.length, page + 1, result, out, err);
                        }
                    }
                    // Seen as each file is read, not once the last one is.
                    out.flush();
                }
            }
        }
        out.flush();
        err.flush();
        System.exit(failed ? 1 : 0);
    }

    // The path itself, or the image files inside a folder in name order; null stands for a folder
    // that could not be listed.
    private static List<String> imageFiles(String arg, PrintStream err) {
        List<String> files = new ArrayList<>();
        Path path = Paths.get(arg);
        if (!Files.isDirectory(path)) {
            files.add(arg);
            return files;
        }
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(path)) {
            for (Path entry : entries) {
                if (Files.isRegularFile(entry) && isImageName(entry.getFileName().toString())) {
                    files.add(entry.toString());
                }
            }
        } catch (IOException | RuntimeException e) {
            err.println(escape(arg) + ": cannot list the folder: " + e.getMessage());
            files.clear();
            files.add(null);
            return files;
        }
        files.sort(null);
        return files;
    }

    // The names that a directory fetcher reads by default: "*.png", "*.jpg", ... in either case.
    private static boolean isImageName(String name) {
        String lower = name.toLowerCase(Locale.ROOT);
        for (String pattern : DirectoryFetcher.DEFAULT_FILTER.split(";")) {
            if (lower.endsWith(pattern.trim().substring(1))) {
                return true;
            }
        }
        return false;
    }

    // False when the page could not be read.
    private static boolean printPage(String file, int pageCount, int page, CapturedResult result, PrintStream out,
            PrintStream err) {
        int code = result.getErrorCode();
        if (code != ErrorCode.EC_OK) {
            // A file that cannot be read at all answers one result, without an image tag.
            String where = pageCount == 1 && result.getOriginalImageTag() == null ? "" : "page " + page + ": ";
            // What went before on standard output shows first where both reach one terminal.
            out.flush();
            err.printf("%s: %serror %d: %s%n", escape(file), where, code, escape(result.getErrorString()));
            return false;
        }
        try (DecodedBarcodesResult barcodes = result.getDecodedBarcodesResult()) {
            // Null when the page holds no barcode.
            int count = barcodes == null ? 0 : barcodes.getItemsCount();
            out.printf("  page %d: %d barcode%s%n", page, count, count == 1 ? "" : "s");
            for (int i = 0; i < count; i++) {
                try (BarcodeResultItem item = barcodes.getItem(i);
                        Quadrilateral location = item.getLocation()) {
                    out.printf("    %s \"%s\" at %s%n", item.getFormatString(), escape(textOf(item)),
                            corners(location));
                }
            }
        }
        return true;
    }

    /**
     * The symbol's text as the reader decoded it from its character set, which ends at its first
     * NUL; where the symbol's bytes are UTF-8 that begins with that text, the whole of them, so that
     * a NUL and what follows it are printed too.
     */
    private static String textOf(BarcodeResultItem item) {
        String text = item.getText() == null ? "" : item.getText();
        byte[] bytes = item.getBytes();
        if (bytes == null) {
            return text;
        }
        try {
            String whole = StandardCharsets.UTF_8.newDecoder().decode(ByteBuffer.wrap(bytes)).toString();
            return whole.startsWith(text) ? whole : text;
        } catch (CharacterCodingException e) {
            // Latin-1, Shift_JIS and the like: the reader's own decoding.
            return text;
        }
    }

    private static String corners(Quadrilateral location) {
        StringBuilder text = new StringBuilder();
        for (Point point : location.points) {
            if (text.length() > 0) {
                text.append(' ');
            }
            text.append('(').append(point.getX()).append(", ").append(point.getY()).append(')');
        }
        return text.toString();
    }

    /**
     * The text escaped as the inside of a JSON string, with every control character, the line and
     * paragraph separators, U+FFFD and unpaired surrogates as escapes, so that it holds no line
     * break and reads back to the same text.
     *
     * @param text the text
     * @return the escaped text; empty for null
     */
    static String escape(String text) {
        if (text == null) {
            return "";
        }
        StringBuilder escaped = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"':
                    escaped.append("\\\"");
                    break;
                case '\\':
                    escaped.append("\\\\");
                    break;
                case '\n':
                    escaped.append("\\n");
                    break;
                case '\r':
                    escaped.append("\\r");
                    break;
                case '\t':
                    escaped.append("\\t");
                    break;
                default:
                    if (mustEscape(text, i)) {
                        escaped.append(String.format("\\u%04X", (int) c));
                    } else {
                        escaped.append(c);
                    }
            }
        }
        return escaped.toString();
    }

    private static boolean mustEscape(String text, int i) {
        char c = text.charAt(i);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == '\u2028' || c == '\u2029' || c == '\uFFFD') {
            return true;
        }
        if (Character.isHighSurrogate(c)) {
            return i + 1 >= text.length() || !Character.isLowSurrogate(text.charAt(i + 1));
        }
        return Character.isLowSurrogate(c) && (i == 0 || !Character.isHighSurrogate(text.charAt(i - 1)));
    }

    // UTF-8 whatever the locale, which would print "?" for every character outside its charset.
    private static PrintStream utf8(FileDescriptor descriptor, boolean autoFlush) {
        return new PrintStream(new BufferedOutputStream(new FileOutputStream(descriptor)), autoFlush,
                StandardCharsets.UTF_8);
    }
}
