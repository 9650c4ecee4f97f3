package com.zembrix.pul;

import com.zembrix.core.basic_structures.Point;
import com.zembrix.core.basic_structures.Quadrilateral;
import com.zembrix.kex.SimplifiedBarcodeReaderSettings;
import com.zembrix.nio.SimplifiedLabelRecognizerSettings;
import com.zembrix.suh.SimplifiedDocumentNormalizerSettings;
import java.util.Arrays;
import java.util.Objects;

/**
 * The options of a router template that can be read and changed without writing JSON
 * ({@link OrvantaRouter#getSimplifiedSettings(String)},
 * {@link OrvantaRouter#updateSettings(String, SimplifiedOrvantaSettings)}). A new object holds the
 * defaults of a template that sets nothing.
 *
 * <p>A null task settings object hands that task all-zero settings (for barcodes: no format). Its
 * fields are plain fields: not safe to change while another thread reads them.
 */
public class SimplifiedOrvantaSettings {
    /**
     * 1: every captured result holds the image the capture ran on as an
     * {@link com.zembrix.core.basic_structures.OriginalImageResultItem}; 0 (the default): not.
     */
    public int outputOriginalImage;
    /** Where barcodes are read; the whole image by default. It must not be null when updating. */
    public Quadrilateral roi = wholeImage();
    /**
     * 1 (the default): the region's points are percent of the image's width and height; 0: pixels.
     */
    public int roiMeasuredInPercentage = 1;
    /** Worker threads of continuous capturing; 4 by default. */
    public int maxParallelTasks = 4;
    /**
     * The milliseconds that the work on one image or page may take, 10000 by default; an image or
     * page past it gives a result carrying {@link com.zembrix.core.ErrorCode#EC_TIMEOUT}. Each page
     * of a document has its own: a long document is read whole, page after page.
     */
    public int timeout = 10000;
    /** How barcodes are read. */
    public SimplifiedBarcodeReaderSettings barcodeSettings = new SimplifiedBarcodeReaderSettings();
    /** How text lines are recognised. */
    public SimplifiedLabelRecognizerSettings labelSettings = new SimplifiedLabelRecognizerSettings();
    /** The milliseconds between two images that continuous capturing takes; 0 by default. */
    public int minImageCaptureInterval;
    /** How documents are normalised. */
    public SimplifiedDocumentNormalizerSettings documentSettings = new SimplifiedDocumentNormalizerSettings();

    /** The defaults of a template that sets nothing. */
    public SimplifiedOrvantaSettings() {
    }

    private static Quadrilateral wholeImage() {
        Quadrilateral region = new Quadrilateral();
        region.points = new Point[] {new Point(0, 0), new Point(100, 0), new Point(100, 100), new Point(0, 100)};
        return region;
    }

    // x and y of each point, with a marker telling null points apart; null for no points.
    private static long[] coordinates(Quadrilateral region) {
        if (region.points == null) {
            return null;
        }
        long[] values = new long[region.points.length * 3];
        for (int i = 0; i < region.points.length; i++) {
            Point point = region.points[i];
            if (point != null) {
                values[3 * i] = 1;
                values[3 * i + 1] = point.getX();
                values[3 * i + 2] = point.getY();
            }
        }
        return values;
    }

    private static boolean sameRegion(Quadrilateral a, Quadrilateral b) {
        if (a == b) {
            return true;
        }
        if (a == null || b == null) {
            return false;
        }
        return a.id == b.id && Arrays.equals(coordinates(a), coordinates(b));
    }

    /** Equal when every field is, the region compared by its points' coordinates and its id. */
    @Override
    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (!(other instanceof SimplifiedOrvantaSettings)) {
            return false;
        }
        SimplifiedOrvantaSettings that = (SimplifiedOrvantaSettings) other;
        return outputOriginalImage == that.outputOriginalImage
                && sameRegion(roi, that.roi)
                && roiMeasuredInPercentage == that.roiMeasuredInPercentage
                && maxParallelTasks == that.maxParallelTasks
                && timeout == that.timeout
                && Objects.equals(barcodeSettings, that.barcodeSettings)
                && Objects.equals(labelSettings, that.labelSettings)
                && minImageCaptureInterval == that.minImageCaptureInterval
                && Objects.equals(documentSettings, that.documentSettings);
    }

    @Override
    public int hashCode() {
        int hash = Objects.hash(outputOriginalImage, roiMeasuredInPercentage, maxParallelTasks, timeout,
                barcodeSettings, labelSettings, minImageCaptureInterval, documentSettings);
        return 31 * hash + (roi == null ? 0 : 31 * roi.id + Arrays.hashCode(coordinates(roi)));
    }
}
