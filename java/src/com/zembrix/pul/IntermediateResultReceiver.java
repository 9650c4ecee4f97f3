package com.zembrix.pul;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.basic_structures.NativeLibrary;
import com.zembrix.core.basic_structures.PeerHolders;
import com.zembrix.core.intermediate_results.AbstractIntermediateResultReceiver;
import com.zembrix.core.intermediate_results.BinaryImageUnit;
import com.zembrix.core.intermediate_results.ColourImageUnit;
import com.zembrix.core.intermediate_results.ContoursUnit;
import com.zembrix.core.intermediate_results.EnhancedGrayscaleImageUnit;
import com.zembrix.core.intermediate_results.GrayscaleImageUnit;
import com.zembrix.core.intermediate_results.IntermediateResult;
import com.zembrix.core.intermediate_results.IntermediateResultUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.core.intermediate_results.LineSegmentsUnit;
import com.zembrix.core.intermediate_results.ObservationParameters;
import com.zembrix.core.intermediate_results.PredetectedRegionsUnit;
import com.zembrix.core.intermediate_results.ScaledColourImageUnit;
import com.zembrix.core.intermediate_results.ShortLinesUnit;
import com.zembrix.core.intermediate_results.TextRemovedBinaryImageUnit;
import com.zembrix.core.intermediate_results.TextZonesUnit;
import com.zembrix.core.intermediate_results.TextureDetectionResultUnit;
import com.zembrix.core.intermediate_results.TextureRemovedBinaryImageUnit;
import com.zembrix.core.intermediate_results.TextureRemovedGrayscaleImageUnit;
import com.zembrix.core.intermediate_results.TransformedGrayscaleImageUnit;
import com.zembrix.kex.intermediate_results.CandidateBarcodeZonesUnit;
import com.zembrix.kex.intermediate_results.ComplementedBarcodeImageUnit;
import com.zembrix.kex.intermediate_results.DecodedBarcodesUnit;
import com.zembrix.kex.intermediate_results.DeformationResistedBarcodeImageUnit;
import com.zembrix.kex.intermediate_results.LocalizedBarcodesUnit;
import com.zembrix.kex.intermediate_results.ScaledBarcodeImageUnit;
import com.zembrix.nio.intermediate_results.LocalizedTextLinesUnit;
import com.zembrix.nio.intermediate_results.RawTextLinesUnit;
import com.zembrix.nio.intermediate_results.RecognizedTextLinesUnit;
import com.zembrix.suh.intermediate_results.CandidateQuadEdgesUnit;
import com.zembrix.suh.intermediate_results.CornersUnit;
import com.zembrix.suh.intermediate_results.DeskewedImageUnit;
import com.zembrix.suh.intermediate_results.DetectedQuadsUnit;
import com.zembrix.suh.intermediate_results.EnhancedImageUnit;
import com.zembrix.suh.intermediate_results.LogicLinesUnit;
import com.zembrix.suh.intermediate_results.LongLinesUnit;

/**
 * Receives the intermediate results of a router's captures: override the callbacks of interest;
 * the others run the SDK's default, which does nothing. Register the receiver with the router's
 * {@link IntermediateResultManager}. It gets, per image a capture reads, the units whose types its
 * {@link #getObservationParameters() observation parameters} observe, of the tasks they observe
 * (the router's captures run the task "task-" followed by the template name), then each section's
 * task and target-region results. Callbacks run on the capturing thread: the caller's for a
 * single-shot capture, the router's worker threads, several at once, while it captures
 * continuously; a worker thread is one the SDK attaches to the JVM for that one call. A subclass
 * guards its own state. A callback may close this receiver or its router, stop capturing, add and
 * remove registrations or call {@code setInput} there, as the README's section "Callbacks and
 * lifetimes" says.
 *
 * <p>A unit received stays usable after its callback (it holds a reference of its own; close it
 * when done). The {@link IntermediateResult} and the {@link IntermediateResultExtraInfo} are lent
 * for the call only: afterwards the result raises {@link NullPointerException} and the extra info
 * keeps only its four fields. An exception thrown by a callback is reported and dropped; the
 * capture goes on.
 *
 * <p>Each receiver owns a native peer, which {@link #close()} destroys after every manager that
 * holds the receiver has let go of it. While registered, the router keeps the receiver reachable.
 * Safe to share between threads.
 */
public abstract class IntermediateResultReceiver extends AbstractIntermediateResultReceiver {
    /** Address of the native peer's record, read by the bridge; kept until the peer goes. */
    protected long mInstance;

    final PeerHolders holders = new PeerHolders(this);

    /** A receiver with its native peer, registered nowhere yet. */
    protected IntermediateResultReceiver() {
        NativeLibrary.load();
        mInstance = own(() -> nativeCreateInstance(this), IntermediateResultReceiver::nativeDestroyInstance, null);
    }

    /** Takes this receiver away from the managers that hold it, then destroys its peer. */
    @Override
    public void close() {
        holders.letGoAll();
        super.close();
    }

    /**
     * Which unit types and tasks this receiver observes: every unit type, and no task until one is
     * added. The parameters belong to the receiver: once it is closed they raise
     * {@link NullPointerException}.
     *
     * @return the receiver's own parameters, not a copy
     * @throws NullPointerException when the receiver is closed
     */
    public ObservationParameters getObservationParameters() {
        long h = acquire();
        try {
            return lendParameters(nativeGetObservationParameters(h));
        } finally {
            release();
        }
    }

    /**
     * The units of one section of a task, after their typed callbacks.
     *
     * @param result the section's units, lent for the call
     * @param info where they come from, lent for the call
     */
    public void onTaskResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTaskResultsReceived(h, result, info);
        } finally {
            release();
        }
    }

    /**
     * The regions found before reading
     * ({@link IntermediateResultUnitType#IRUT_PREDETECTED_REGIONS}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onPredetectedRegionsReceived(PredetectedRegionsUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnPredetectedRegionsReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The barcodes located ({@link IntermediateResultUnitType#IRUT_LOCALIZED_BARCODES}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onLocalizedBarcodesReceived(LocalizedBarcodesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnLocalizedBarcodesReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The barcodes decoded ({@link IntermediateResultUnitType#IRUT_DECODED_BARCODES}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onDecodedBarcodesReceived(DecodedBarcodesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnDecodedBarcodesReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The text lines located; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onLocalizedTextLinesReceived(LocalizedTextLinesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnLocalizedTextLinesReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The text lines recognised; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onRecognizedTextLinesReceived(RecognizedTextLinesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnRecognizedTextLinesReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The document quadrilaterals detected; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onDetectedQuadsReceived(DetectedQuadsUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnDetectedQuadsReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The deskewed document image; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onDeskewedImageReceived(DeskewedImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnDeskewedImageReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The image being read ({@link IntermediateResultUnitType#IRUT_COLOUR_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onColourImageUnitReceived(ColourImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnColourImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The image scaled down ({@link IntermediateResultUnitType#IRUT_SCALED_COLOUR_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onScaledColourImageUnitReceived(ScaledColourImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnScaledColourImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The grayscale image ({@link IntermediateResultUnitType#IRUT_GRAYSCALE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onGrayscaleImageUnitReceived(GrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnGrayscaleImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The transformed grayscale image
     * ({@link IntermediateResultUnitType#IRUT_TRANSFORMED_GRAYSCALE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onTransformedGrayscaleImageUnitReceived(TransformedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTransformedGrayscaleImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The enhanced grayscale image
     * ({@link IntermediateResultUnitType#IRUT_ENHANCED_GRAYSCALE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onEnhancedGrayscaleImageUnitReceived(EnhancedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnEnhancedGrayscaleImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The binary image ({@link IntermediateResultUnitType#IRUT_BINARY_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onBinaryImageUnitReceived(BinaryImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnBinaryImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The texture found ({@link IntermediateResultUnitType#IRUT_TEXTURE_DETECTION_RESULT}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onTextureDetectionResultUnitReceived(TextureDetectionResultUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTextureDetectionResultUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The grayscale image without its texture
     * ({@link IntermediateResultUnitType#IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onTextureRemovedGrayscaleImageUnitReceived(TextureRemovedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTextureRemovedGrayscaleImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The binary image without its texture
     * ({@link IntermediateResultUnitType#IRUT_TEXTURE_REMOVED_BINARY_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onTextureRemovedBinaryImageUnitReceived(TextureRemovedBinaryImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTextureRemovedBinaryImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The contours of the binary image ({@link IntermediateResultUnitType#IRUT_CONTOURS}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onContoursUnitReceived(ContoursUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnContoursUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The short lines ({@link IntermediateResultUnitType#IRUT_SHORT_LINES}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onShortLinesUnitReceived(ShortLinesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnShortLinesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The line segments ({@link IntermediateResultUnitType#IRUT_LINE_SEGMENTS}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onLineSegmentsUnitReceived(LineSegmentsUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnLineSegmentsUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The text zones ({@link IntermediateResultUnitType#IRUT_TEXT_ZONES}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onTextZonesUnitReceived(TextZonesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTextZonesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The binary image without its text
     * ({@link IntermediateResultUnitType#IRUT_TEXT_REMOVED_BINARY_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onTextRemovedBinaryImageUnitReceived(TextRemovedBinaryImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTextRemovedBinaryImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The long lines of a document; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onLongLinesUnitReceived(LongLinesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnLongLinesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The corners of a document; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onCornersUnitReceived(CornersUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnCornersUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The candidate edges of a document; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onCandidateQuadEdgesUnitReceived(CandidateQuadEdgesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnCandidateQuadEdgesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The zones that may hold barcodes
     * ({@link IntermediateResultUnitType#IRUT_CANDIDATE_BARCODE_ZONES}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onCandidateBarcodeZonesUnitReceived(CandidateBarcodeZonesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnCandidateBarcodeZonesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * A barcode's image scaled ({@link IntermediateResultUnitType#IRUT_SCALED_BARCODE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onScaledBarcodeImageUnitReceived(ScaledBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnScaledBarcodeImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * A barcode's image with its deformation undone
     * ({@link IntermediateResultUnitType#IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onDeformationResistedBarcodeImageUnitReceived(DeformationResistedBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnDeformationResistedBarcodeImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * A barcode's image with its missing parts filled in
     * ({@link IntermediateResultUnitType#IRUT_COMPLEMENTED_BARCODE_IMAGE}).
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onComplementedBarcodeImageUnitReceived(ComplementedBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnComplementedBarcodeImageUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The raw text lines; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onRawTextLinesUnitReceived(RawTextLinesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnRawTextLinesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The logic lines of a document; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onLogicLinesUnitReceived(LogicLinesUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnLogicLinesUnitReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The enhanced document image; the SDK built here makes none.
     *
     * @param unit the unit, to be closed when done
     * @param info where it comes from, lent for the call
     */
    public void onEnhancedImageReceived(EnhancedImageUnit unit, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnEnhancedImageReceived(h, unit, info);
        } finally {
            release();
        }
    }

    /**
     * The same section's units for the target region they belong to, after
     * {@link #onTaskResultsReceived}.
     *
     * @param result the section's units, lent for the call
     * @param info where they come from, lent for the call
     */
    public void onTargetROIResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
        long h = acquire();
        try {
            nativeOnTargetROIResultsReceived(h, result, info);
        } finally {
            release();
        }
    }

    static native long nativeCreateInstance(Object thiz);

    static native void nativeDestroyInstance(long instance);

    static native ObservationParameters nativeGetObservationParameters(long instance);

    static native void nativeOnUnitResultReceived(long instance, IntermediateResultUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTaskResultsReceivedInner(long instance, IntermediateResult result,
            IntermediateResultExtraInfo info);

    static native void nativeOnTaskResultsReceived(long instance, IntermediateResult result,
            IntermediateResultExtraInfo info);

    static native void nativeOnPredetectedRegionsReceived(long instance, PredetectedRegionsUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnLocalizedBarcodesReceived(long instance, LocalizedBarcodesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnDecodedBarcodesReceived(long instance, DecodedBarcodesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnLocalizedTextLinesReceived(long instance, LocalizedTextLinesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnRecognizedTextLinesReceived(long instance, RecognizedTextLinesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnDetectedQuadsReceived(long instance, DetectedQuadsUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnDeskewedImageReceived(long instance, DeskewedImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnColourImageUnitReceived(long instance, ColourImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnScaledColourImageUnitReceived(long instance, ScaledColourImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnGrayscaleImageUnitReceived(long instance, GrayscaleImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTransformedGrayscaleImageUnitReceived(long instance, TransformedGrayscaleImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnEnhancedGrayscaleImageUnitReceived(long instance, EnhancedGrayscaleImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnBinaryImageUnitReceived(long instance, BinaryImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTextureDetectionResultUnitReceived(long instance, TextureDetectionResultUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTextureRemovedGrayscaleImageUnitReceived(long instance, TextureRemovedGrayscaleImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTextureRemovedBinaryImageUnitReceived(long instance, TextureRemovedBinaryImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnContoursUnitReceived(long instance, ContoursUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnShortLinesUnitReceived(long instance, ShortLinesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnLineSegmentsUnitReceived(long instance, LineSegmentsUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTextZonesUnitReceived(long instance, TextZonesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTextRemovedBinaryImageUnitReceived(long instance, TextRemovedBinaryImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnLongLinesUnitReceived(long instance, LongLinesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnCornersUnitReceived(long instance, CornersUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnCandidateQuadEdgesUnitReceived(long instance, CandidateQuadEdgesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnCandidateBarcodeZonesUnitReceived(long instance, CandidateBarcodeZonesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnScaledBarcodeImageUnitReceived(long instance, ScaledBarcodeImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnDeformationResistedBarcodeImageUnitReceived(long instance, DeformationResistedBarcodeImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnComplementedBarcodeImageUnitReceived(long instance, ComplementedBarcodeImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnRawTextLinesUnitReceived(long instance, RawTextLinesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnLogicLinesUnitReceived(long instance, LogicLinesUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnEnhancedImageReceived(long instance, EnhancedImageUnit unit,
            IntermediateResultExtraInfo info);

    static native void nativeOnTargetROIResultsReceived(long instance, IntermediateResult result,
            IntermediateResultExtraInfo info);
}
