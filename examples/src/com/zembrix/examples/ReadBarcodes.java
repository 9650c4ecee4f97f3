package com.zembrix.examples;

import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.OrvantaRouter;

/**
 * Reads the barcodes in image files and prints, per file and page, each barcode's format, text
 * and location (its four corners, in pixels).
 *
 * <pre>java com.zembrix.examples.ReadBarcodes FILE...</pre>
 *
 * Exits with 1 when a file or page cannot be read, 2 without a file.
 */
public final class ReadBarcodes {
    private ReadBarcodes() {
    }

    public static void main(String[] args) {
        if (args.length == 0) {
            System.err.println("usage: ReadBarcodes FILE...");
            System.exit(2);
        }
        boolean failed = false;
        try (OrvantaRouter router = new OrvantaRouter()) {
            for (String file : args) {
                System.out.println(file);
                CapturedResult[] pages = router.captureMultiPages(file);
                for (int page = 0; page < pages.length; page++) {
                    try (CapturedResult result = pages[page]) {
                        failed |= !printPage(page + 1, result);
                    }
                }
            }
        }
        System.exit(failed ? 1 : 0);
    }

    // False when the page could not be read.
    private static boolean printPage(int page, CapturedResult result) {
        if (result.getErrorCode() != 0) {
            System.out.printf("  page %d: error %d: %s%n", page, result.getErrorCode(), result.getErrorString());
            return false;
        }
        try (DecodedBarcodesResult barcodes = result.getDecodedBarcodesResult()) {
            int count = barcodes == null ? 0 : barcodes.getItemsCount();
            System.out.printf("  page %d: %d barcode%s%n", page, count, count == 1 ? "" : "s");
            for (int i = 0; i < count; i++) {
                try (BarcodeResultItem item = barcodes.getItem(i);
                        Quadrilateral location = item.getLocation()) {
                    System.out.printf("    %s \"%s\" at %s%n", item.getFormatString(), item.getText(),
                            corners(location));
                }
            }
        }
        return true;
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
}
