package com.zembrix.examples;

import com.zembrix.core.ErrorCode;
import com.zembrix.core.basic_structures.FileImageTag;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageDataForNative;
import com.zembrix.core.basic_structures.ImageSourceErrorListener;
import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.utility.DirectoryFetcher;
import com.zembrix.utility.FileFetcher;
import com.zembrix.utility.UtilityException;
import java.io.BufferedOutputStream;
import java.io.ByteArrayOutputStream;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.Charset;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CoderResult;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;

/**
 * Reads the barcodes in image files and prints, per file and page, each barcode's format, text
 * and location (its four corners, in pixels). A folder stands for the image files directly inside
 * it, in name order.
 *
 * <p>A PDF page is read as an image rendered at 300 dpi from its crop box, turned as its
 * {@code /Rotate} says; the corners are pixels of that image. A page whose shorter side is longer
 * than 2300 pixels (the default template's {@code ScaleDownThreshold}) is scaled down to it before
 * its barcodes are read; the corners are still pixels of the page.
 *
 * <pre>java com.zembrix.examples.ReadBarcodes FILE_OR_FOLDER...</pre>
 *
 * <p>Each barcode is one line: its text (the symbol's bytes where they are UTF-8, NUL included,
 * else the text the reader decoded from the symbol's character set) is printed in double quotes
 * and escaped as a JSON string ({@code \"}, {@code \\}, {@code \n}, {@code \r}, {@code \t}, and
 * {@code \}{@code uXXXX} for the other control characters, U+0000 included, U+2028, U+2029 and
 * U+FFFD, which stands for bytes that could not be decoded), so the output splits back into
 * barcodes; paths are escaped alike. Output is UTF-8, each page's printed and flushed as soon as
 * that page is read, in page order, so that a run that is interrupted has printed every page it read.
 *
 * <p>File names are bytes: the file opened is the one that the argument or the folder names, also
 * where its name is no UTF-8, and a byte of a name that is no UTF-8 is printed as
 * {@code \}{@code uDCXX}, XX being the byte in hexadecimal (U+DC80 to U+DCFF are no characters, so
 * no name holds them). On Linux the arguments' bytes are read from {@code /proc/self/cmdline},
 * since the Java launcher decodes them. A file whose path is UTF-8 is read by the router; one whose
 * path is not cannot be named by a Java string, which the router takes as UTF-8, so it is read here
 * and captured from memory.
 *
 * <p>Errors go to standard error. Exits with 0 when every page was read, 1 when a file or page could
 * not be read, 2 without an argument and 4 when standard output cannot be written (a full disk, a
 * pipe whose reader has gone): then at once, reading nothing further.
 */
public final class ReadBarcodes {
    // The most the router reads of a file by its path; a file read here is held to it too.
    private static final long MAX_FILE_BYTES = 1L << 30;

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
        Output output = new Output();
        PrintStream err = utf8(FileDescriptor.err, true);
        int status;
        try (OrvantaRouter router = new OrvantaRouter(); FileFetcher fetcher = new FileFetcher()) {
            status = readAll(router, fetcher, argumentBytes(args), output, err);
        }
        err.flush();
        System.exit(status);
    }

    // 0, 1 or 4, as the exit status.
    private static int readAll(OrvantaRouter router, FileFetcher fetcher, List<byte[]> arguments, Output output,
            PrintStream err) {
        PrintStream out = output.printer;
        boolean failed = false;
        for (byte[] argument : arguments) {
            List<Entry> entries = new ArrayList<>();
            failed |= !list(argument, entries, err);
            for (Entry entry : entries) {
                String where = escape(nameText(entry.name));
                out.println(where);
                // The name shows before the file is read; nothing is read for a reader that has gone.
                if (!output.flush(err)) {
                    return 4;
                }
                Pages pages = new Pages(router, entry, where, output, err);
                if (!pages.read(fetcher)) {
                    return 4;
                }
                failed |= pages.failed;
            }
        }
        return failed ? 1 : 0;
    }

    /**
     * The pages of one file, each printed, and flushed, as soon as it is read: a file fetcher reads
     * them one at a time and the router captures each. A page that cannot be read is told to this
     * listener while the fetcher goes on to the next one. The fetcher tells no more than a code
     * where the whole file cannot be read; a capture of the file says why, as it does where the first
     * page cannot be read (a file of one image that cannot be read names no page).
     */
    private static final class Pages implements ImageSourceErrorListener {
        private final OrvantaRouter router;
        private final Entry entry;
        private final String where;
        private final Output output;
        private final PrintStream err;
        // The file's bytes where its name is no UTF-8, which no Java string can name to the SDK.
        private byte[] bytes;
        // The page the fetcher reads next, from 0.
        private int next;
        boolean failed;

        Pages(OrvantaRouter router, Entry entry, String where, Output output, PrintStream err) {
            this.router = router;
            this.entry = entry;
            this.where = where;
            this.output = output;
            this.err = err;
        }

        // False when standard output could not be written.
        boolean read(FileFetcher fetcher) {
            if (!open(fetcher)) {
                return output.flush(err);
            }
            fetcher.setErrorListener(this);
            while (fetcher.hasNextImageToFetch()) {
                ImageData image = fetcher.getImage();
                if (image == null) {
                    break;
                }
                try (ImageDataForNative page = (ImageDataForNative) image;
                        CapturedResult result = router.capture(page)) {
                    FileImageTag tag = (FileImageTag) page.getImageTag();
                    next = tag.pageNumber + 1;
                    failed |= !printPage(where, tag.pageNumber + 1, result, output.printer, err);
                }
                // Seen as each page is read, not once the file is.
                if (!output.flush(err)) {
                    return false;
                }
            }
            return output.flush(err);
        }

        // Whether the fetcher holds the file; when not, having said why.
        private boolean open(FileFetcher fetcher) {
            try {
                if (isUtf8(entry.name)) {
                    fetcher.setFile(new String(entry.name, StandardCharsets.UTF_8));
                    return true;
                }
                if (!Files.isRegularFile(entry.path)) {
                    fail(where + ": " + (Files.exists(entry.path) ? "the file is not a regular file"
                            : "the file is not found"));
                    return false;
                }
                if (Files.size(entry.path) > MAX_FILE_BYTES) {
                    fail(where + ": the file is larger than an image file may be (1 GiB)");
                    return false;
                }
                bytes = Files.readAllBytes(entry.path);
                fetcher.setFile(bytes);
                return true;
            } catch (UtilityException e) {
                CapturedResult[] pages = bytes == null
                        ? router.captureMultiPages(new String(entry.name, StandardCharsets.UTF_8))
                        : router.captureMultiPages(bytes);
                for (int page = 0; page < pages.length; page++) {
                    try (CapturedResult result = pages[page]) {
                        failed |= !printPage(where, page + 1, result, output.printer, err);
                    }
                }
                return false;
            } catch (IOException | RuntimeException e) {
                fail(where + ": " + reason(e, "file"));
                return false;
            }
        }

        // On the reading thread, within getImage; the page after the last one read.
        @Override
        public void onErrorReceived(int errorCode, String errorMessage) {
            int page = next++;
            if (page > 0) {
                failed = true;
                printError(where, "page " + (page + 1) + ": ", errorCode, errorMessage, output.printer, err);
                return;
            }
            try (CapturedResult first = bytes == null
                    ? router.capture(new String(entry.name, StandardCharsets.UTF_8)) : router.capture(bytes)) {
                failed |= !printPage(where, 1, first, output.printer, err);
            }
        }

        private void fail(String message) {
            err.println(message);
            failed = true;
        }
    }

    /** A file to read: its name as printed (the bytes given or listed) and its path. */
    private static final class Entry {
        final byte[] name;
        final Path path;

        Entry(byte[] name, Path path) {
            this.name = name;
            this.path = path;
        }
    }

    // The argument itself, or the image files inside a folder in name order; false, having said so,
    // when the folder could not be listed.
    private static boolean list(byte[] argument, List<Entry> entries, PrintStream err) {
        Path path;
        try {
            path = pathOf(argument);
        } catch (IllegalArgumentException | URISyntaxException e) {
            err.println(escape(nameText(argument)) + ": no path: " + e.getMessage());
            return false;
        }
        if (!Files.isDirectory(path)) {
            entries.add(new Entry(argument, path));
            return true;
        }
        // The names inside "" (the working folder) stand alone.
        boolean slash = argument.length == 0 || argument[argument.length - 1] == '/';
        try (DirectoryStream<Path> listed = Files.newDirectoryStream(path)) {
            for (Path entry : listed) {
                if (Files.isRegularFile(entry) && isImageName(entry.getFileName().toString())) {
                    byte[] name = nameBytes(entry);
                    ByteArrayOutputStream joined = new ByteArrayOutputStream();
                    joined.writeBytes(argument);
                    if (!slash) {
                        joined.write('/');
                    }
                    joined.writeBytes(name);
                    entries.add(new Entry(joined.toByteArray(), entry));
                }
            }
        } catch (IOException | RuntimeException e) {
            err.println(escape(nameText(argument)) + ": " + reason(e, "folder"));
            entries.clear();
            return false;
        }
        entries.sort((a, b) -> Arrays.compareUnsigned(a.name, b.name));
        return true;
    }

    // Why a file or folder could not be read: Java's message of these two is the path alone.
    private static String reason(Exception e, String what) {
        if (e instanceof NoSuchFileException) {
            return "the " + what + " is not found";
        }
        if (e instanceof AccessDeniedException) {
            return "the " + what + " may not be read";
        }
        if (e.getCause() instanceof IOException) {
            return reason((IOException) e.getCause(), what);
        }
        return "cannot read the " + what + ": " + (e.getMessage() != null ? e.getMessage() : e.toString());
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
    private static boolean printPage(String file, int page, CapturedResult result, PrintStream out, PrintStream err) {
        int code = result.getErrorCode();
        if (code != ErrorCode.EC_OK) {
            // A file that cannot be read at all answers one result, without an image tag.
            String where = result.getOriginalImageTag() == null ? "" : "page " + page + ": ";
            printError(file, where, code, result.getErrorString(), out, err);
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

    // `where` is empty for the whole file, else the page followed by ": ".
    private static void printError(String file, String where, int code, String message, PrintStream out,
            PrintStream err) {
        // What went before on standard output shows first where both reach one terminal.
        out.flush();
        err.printf("%s: %serror %d: %s%n", file, where, code, escape(message));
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

    // --- file names as bytes ---

    /**
     * The arguments' own bytes. The launcher decoded them into {@code args} in the platform's
     * charset, which turns bytes that are no UTF-8 into U+FFFD; Linux shows the bytes given in
     * {@code /proc/self/cmdline}, whose last words are the arguments. Where it does not, or the words
     * do not decode to the arguments, their UTF-8.
     */
    static List<byte[]> argumentBytes(String[] args) {
        List<byte[]> given = new ArrayList<>();
        for (String arg : args) {
            given.add(arg.getBytes(StandardCharsets.UTF_8));
        }
        List<byte[]> words = new ArrayList<>();
        try {
            byte[] line = Files.readAllBytes(Paths.get("/proc/self/cmdline"));
            int start = 0;
            for (int i = 0; i < line.length; i++) {
                if (line[i] == 0) {
                    words.add(Arrays.copyOfRange(line, start, i));
                    start = i + 1;
                }
            }
        } catch (IOException | RuntimeException e) {
            return given;
        }
        if (words.size() < args.length) {
            return given;
        }
        Charset charset;
        try {
            charset = Charset.forName(System.getProperty("sun.jnu.encoding", "UTF-8"));
        } catch (IllegalArgumentException e) {
            return given;
        }
        List<byte[]> last = words.subList(words.size() - args.length, words.size());
        for (int i = 0; i < args.length; i++) {
            if (!new String(last.get(i), charset).equals(args[i])) {
                return given;
            }
        }
        return new ArrayList<>(last);
    }

    static boolean isUtf8(byte[] bytes) {
        try {
            StandardCharsets.UTF_8.newDecoder().decode(ByteBuffer.wrap(bytes));
            return true;
        } catch (CharacterCodingException e) {
            return false;
        }
    }

    /**
     * A file name as text: its UTF-8, with each byte that is no UTF-8 as the unpaired surrogate
     * U+DC00 plus the byte, which {@link #escape} prints as {@code \}{@code uDCXX}.
     *
     * @param name the name's bytes
     * @return the text
     */
    static String nameText(byte[] name) {
        CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder();
        ByteBuffer in = ByteBuffer.wrap(name);
        CharBuffer text = CharBuffer.allocate(name.length);
        for (CoderResult result = decoder.decode(in, text, true); result.isError();
                result = decoder.decode(in, text, true)) {
            for (int i = 0; i < result.length(); i++) {
                text.put((char) (0xDC00 | (in.get() & 0xFF)));
            }
        }
        decoder.flush(text);
        return text.flip().toString();
    }

    // The path of a name's bytes: from its text where that is UTF-8, else through a file URI, whose
    // escapes Java turns back into the bytes (made absolute against the working folder).
    private static Path pathOf(byte[] name) throws URISyntaxException {
        if (isUtf8(name)) {
            return Paths.get(new String(name, StandardCharsets.UTF_8));
        }
        StringBuilder uri = new StringBuilder("file://");
        if (name.length == 0 || name[0] != '/') {
            uri.append(Paths.get("").toAbsolutePath().toUri().getRawPath());
        }
        for (byte b : name) {
            int c = b & 0xFF;
            if (c < 0x80 && (Character.isLetterOrDigit(c) || "/._-~".indexOf(c) >= 0)) {
                uri.append((char) c);
            } else {
                uri.append(String.format("%%%02X", c));
            }
        }
        return Path.of(new URI(uri.toString()));
    }

    // The bytes of a listed entry's name, which its text has lost where they are no UTF-8; its file
    // URI keeps them, escaped.
    private static byte[] nameBytes(Path entry) {
        Path name = entry.getFileName();
        String text = name.toString();
        if (Paths.get(text).equals(name)) {
            return text.getBytes(StandardCharsets.UTF_8);
        }
        String uri = entry.toUri().getRawPath();
        // A folder's URI ends with a slash.
        int end = uri.endsWith("/") ? uri.length() - 1 : uri.length();
        String escaped = uri.substring(uri.lastIndexOf('/', end - 1) + 1, end);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        for (int i = 0; i < escaped.length(); i++) {
            char c = escaped.charAt(i);
            if (c == '%') {
                bytes.write(Integer.parseInt(escaped.substring(i + 1, i + 3), 16));
                i += 2;
            } else {
                bytes.write(c);
            }
        }
        return bytes.toByteArray();
    }

    /** Standard output, in UTF-8, and the first reason that a write to it failed. */
    private static final class Output extends FilterOutputStream {
        final PrintStream printer = new PrintStream(new BufferedOutputStream(this), false, StandardCharsets.UTF_8);
        private IOException failure;

        Output() {
            super(new FileOutputStream(FileDescriptor.out));
        }

        @Override
        public void write(byte[] bytes, int offset, int length) throws IOException {
            try {
                out.write(bytes, offset, length);
            } catch (IOException e) {
                failure = failure == null ? e : failure;
                throw e;
            }
        }

        @Override
        public void write(int b) throws IOException {
            write(new byte[] {(byte) b}, 0, 1);
        }

        // Flushes what was printed; false, having said why, when it could not be written. A print
        // stream only tells that a write failed, once and for good.
        boolean flush(PrintStream err) {
            printer.flush();
            if (!printer.checkError()) {
                return true;
            }
            String why = failure != null && failure.getMessage() != null ? failure.getMessage() : "a write failed";
            err.println("cannot write to standard output: " + why);
            return false;
        }
    }

    // UTF-8 whatever the locale, which would print "?" for every character outside its charset.
    private static PrintStream utf8(FileDescriptor descriptor, boolean autoFlush) {
        return new PrintStream(new BufferedOutputStream(new FileOutputStream(descriptor)), autoFlush,
                StandardCharsets.UTF_8);
    }
}
