package com.zembrix.pdf;

import com.zembrix.kex.BarcodeResultItem;
import com.zembrix.kex.DecodedBarcodesResult;
import com.zembrix.pul.CapturedResult;
import java.util.ArrayList;
import java.util.List;

/** What a page read as, told in one line; free of JUnit, for the child JVMs too. */
final class Outcomes {
    private Outcomes() {
    }

    static String error(int code, String message) {
        return "error " + code + ": " + message;
    }

    /** The error of a result, or the texts of its barcodes joined by "|". */
    static String of(CapturedResult result) {
        if (result.getErrorCode() != 0) {
            return error(result.getErrorCode(), result.getErrorString());
        }
        List<String> texts = new ArrayList<>();
        try (DecodedBarcodesResult barcodes = result.getDecodedBarcodesResult()) {
            if (barcodes != null) {
                for (BarcodeResultItem item : barcodes.getItems()) {
                    try (item) {
                        texts.add(item.getText());
                    }
                }
            }
        }
        return String.join("|", texts);
    }
}
