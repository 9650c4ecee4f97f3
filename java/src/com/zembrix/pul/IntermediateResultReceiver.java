package com.zembrix.pul;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.intermediate_results.BinaryImageUnit;
import com.zembrix.core.intermediate_results.ColourImageUnit;
import com.zembrix.core.intermediate_results.ContoursUnit;
import com.zembrix.core.intermediate_results.EnhancedGrayscaleImageUnit;
import com.zembrix.core.intermediate_results.GrayscaleImageUnit;
import com.zembrix.core.intermediate_results.IntermediateResult;
import com.zembrix.core.intermediate_results.LineSegmentsUnit;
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
 * Receives the intermediate results of the router's tasks: override the callbacks of interest;
 * the others do nothing. The SDK calls them on its own threads, and the units and extra info
 * they receive are valid only during the call.
 */
public abstract class IntermediateResultReceiver {
    /** Address of the native peer's record; 0 when there is none. */
    protected long mInstance;

    /**
     * @throws UnsupportedOperationException always: the native peer of a receiver is not
     *     available, and a receiver without one could not be registered
     */
    protected IntermediateResultReceiver() {
        throw new UnsupportedOperationException(
                "IntermediateResultReceiver: native intermediate result receivers are not available");
    }

    public void onTaskResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
    }

    public void onPredetectedRegionsReceived(PredetectedRegionsUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onLocalizedBarcodesReceived(LocalizedBarcodesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onDecodedBarcodesReceived(DecodedBarcodesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onLocalizedTextLinesReceived(LocalizedTextLinesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onRecognizedTextLinesReceived(RecognizedTextLinesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onDetectedQuadsReceived(DetectedQuadsUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onDeskewedImageReceived(DeskewedImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onColourImageUnitReceived(ColourImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onScaledColourImageUnitReceived(ScaledColourImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onGrayscaleImageUnitReceived(GrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTransformedGrayscaleImageUnitReceived(TransformedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onEnhancedGrayscaleImageUnitReceived(EnhancedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onBinaryImageUnitReceived(BinaryImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTextureDetectionResultUnitReceived(TextureDetectionResultUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTextureRemovedGrayscaleImageUnitReceived(TextureRemovedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTextureRemovedBinaryImageUnitReceived(TextureRemovedBinaryImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onContoursUnitReceived(ContoursUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onShortLinesUnitReceived(ShortLinesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onLineSegmentsUnitReceived(LineSegmentsUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTextZonesUnitReceived(TextZonesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTextRemovedBinaryImageUnitReceived(TextRemovedBinaryImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onLongLinesUnitReceived(LongLinesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onCornersUnitReceived(CornersUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onCandidateQuadEdgesUnitReceived(CandidateQuadEdgesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onCandidateBarcodeZonesUnitReceived(CandidateBarcodeZonesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onScaledBarcodeImageUnitReceived(ScaledBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onDeformationResistedBarcodeImageUnitReceived(DeformationResistedBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onComplementedBarcodeImageUnitReceived(ComplementedBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onRawTextLinesUnitReceived(RawTextLinesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onLogicLinesUnitReceived(LogicLinesUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onEnhancedImageReceived(EnhancedImageUnit unit, IntermediateResultExtraInfo info) {
    }

    public void onTargetROIResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
    }
}
