package com.zembrix.core.basic_structures;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;

import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;

class ValueObjectsTest {
    private static Rect rect(int left, int top, int right, int bottom, int id) {
        Rect rect = new Rect();
        rect.left = left;
        rect.top = top;
        rect.right = right;
        rect.bottom = bottom;
        rect.id = id;
        return rect;
    }

    @Test
    void rectsAreEqualOnlyWhenEveryFieldIs() {
        Rect base = rect(1, 2, 3, 4, 5);
        assertEquals(base, rect(1, 2, 3, 4, 5));
        assertEquals(base.hashCode(), rect(1, 2, 3, 4, 5).hashCode());
        List<Consumer<Rect>> changes = List.of(r -> r.left++, r -> r.top++, r -> r.right++,
                r -> r.bottom++, r -> r.id++);
        for (Consumer<Rect> change : changes) {
            Rect other = rect(1, 2, 3, 4, 5);
            change.accept(other);
            assertNotEquals(base, other, other.toString());
        }
    }

    @Test
    void vectorsCompareTheirValuesInOrder() {
        assertEquals(new Vector4(1, 2, 3, 4), new Vector4(1, 2, 3, 4));
        assertEquals(new Vector4(1, 2, 3, 4).hashCode(), new Vector4(1, 2, 3, 4).hashCode());
        assertNotEquals(new Vector4(1, 2, 3, 4), new Vector4(4, 3, 2, 1));
        assertEquals(4, new Vector4(0, 0, 0, 0).value.length);
    }

    @Test
    void pdfReadingParametersStartWithTheSdkDefaults() {
        PDFReadingParameter parameter = new PDFReadingParameter();
        assertEquals(2, parameter.mode);
        assertEquals(300, parameter.dpi);
        assertEquals(0, parameter.rasterDataSource);
        PDFReadingParameter other = new PDFReadingParameter();
        other.dpi = 150;
        assertNotEquals(parameter, other);
    }

    @Test
    void tagsReportTheirTypeCodes() {
        assertEquals(0, new FileImageTag("a.png", 0, 1).getType());
        assertEquals(1, new VideoFrameTag(0, false, null, 0, 0).getType());
    }

    @Test
    void tagClonesKeepTheClassAndValuesButShareNothingMutable() {
        FileImageTag file = new FileImageTag("scan.pdf", 2, 7);
        file.imageId = 11;
        file.mode = 1;
        ImageTag fileCopy = ((ImageTag) file).clone();
        assertSame(FileImageTag.class, fileCopy.getClass());
        assertEquals(file, fileCopy);
        assertNotSame(file, fileCopy);

        VideoFrameTag frame = new VideoFrameTag(3, true, rect(1, 2, 3, 4, 5), 640, 480);
        frame.imageId = 12;
        ImageTag frameCopy = ((ImageTag) frame).clone();
        assertSame(VideoFrameTag.class, frameCopy.getClass());
        assertEquals(frame, frameCopy);
        ((VideoFrameTag) frameCopy).cropRegion.left = 99;
        assertEquals(1, frame.cropRegion.left);

        VideoFrameTag uncropped = new VideoFrameTag(0, false, null, 1, 1);
        assertEquals(uncropped, uncropped.clone());
    }
}
