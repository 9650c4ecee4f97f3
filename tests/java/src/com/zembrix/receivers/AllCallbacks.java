package com.zembrix.receivers;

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
import com.zembrix.pul.IntermediateResultReceiver;
import java.util.ArrayList;
import java.util.List;

/** Overrides every callback: records the method and what it was handed, and may throw. */
class AllCallbacks extends IntermediateResultReceiver {
    final List<String> methods = new ArrayList<>();
    final List<Object> arguments = new ArrayList<>();
    final List<IntermediateResultExtraInfo> infos = new ArrayList<>();
    volatile boolean throwing;

    private synchronized void record(String method, Object argument, IntermediateResultExtraInfo info) {
        methods.add(method);
        arguments.add(argument);
        infos.add(info);
        if (throwing) {
            throw new IllegalStateException("thrown by " + method + " on purpose");
        }
    }

    @Override
    public void onTaskResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
        record("onTaskResultsReceived", result, info);
    }

    @Override
    public void onPredetectedRegionsReceived(PredetectedRegionsUnit unit, IntermediateResultExtraInfo info) {
        record("onPredetectedRegionsReceived", unit, info);
    }

    @Override
    public void onLocalizedBarcodesReceived(LocalizedBarcodesUnit unit, IntermediateResultExtraInfo info) {
        record("onLocalizedBarcodesReceived", unit, info);
    }

    @Override
    public void onDecodedBarcodesReceived(DecodedBarcodesUnit unit, IntermediateResultExtraInfo info) {
        record("onDecodedBarcodesReceived", unit, info);
    }

    @Override
    public void onLocalizedTextLinesReceived(LocalizedTextLinesUnit unit, IntermediateResultExtraInfo info) {
        record("onLocalizedTextLinesReceived", unit, info);
    }

    @Override
    public void onRecognizedTextLinesReceived(RecognizedTextLinesUnit unit, IntermediateResultExtraInfo info) {
        record("onRecognizedTextLinesReceived", unit, info);
    }

    @Override
    public void onDetectedQuadsReceived(DetectedQuadsUnit unit, IntermediateResultExtraInfo info) {
        record("onDetectedQuadsReceived", unit, info);
    }

    @Override
    public void onDeskewedImageReceived(DeskewedImageUnit unit, IntermediateResultExtraInfo info) {
        record("onDeskewedImageReceived", unit, info);
    }

    @Override
    public void onColourImageUnitReceived(ColourImageUnit unit, IntermediateResultExtraInfo info) {
        record("onColourImageUnitReceived", unit, info);
    }

    @Override
    public void onScaledColourImageUnitReceived(ScaledColourImageUnit unit, IntermediateResultExtraInfo info) {
        record("onScaledColourImageUnitReceived", unit, info);
    }

    @Override
    public void onGrayscaleImageUnitReceived(GrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        record("onGrayscaleImageUnitReceived", unit, info);
    }

    @Override
    public void onTransformedGrayscaleImageUnitReceived(TransformedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        record("onTransformedGrayscaleImageUnitReceived", unit, info);
    }

    @Override
    public void onEnhancedGrayscaleImageUnitReceived(EnhancedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        record("onEnhancedGrayscaleImageUnitReceived", unit, info);
    }

    @Override
    public void onBinaryImageUnitReceived(BinaryImageUnit unit, IntermediateResultExtraInfo info) {
        record("onBinaryImageUnitReceived", unit, info);
    }

    @Override
    public void onTextureDetectionResultUnitReceived(TextureDetectionResultUnit unit, IntermediateResultExtraInfo info) {
        record("onTextureDetectionResultUnitReceived", unit, info);
    }

    @Override
    public void onTextureRemovedGrayscaleImageUnitReceived(TextureRemovedGrayscaleImageUnit unit, IntermediateResultExtraInfo info) {
        record("onTextureRemovedGrayscaleImageUnitReceived", unit, info);
    }

    @Override
    public void onTextureRemovedBinaryImageUnitReceived(TextureRemovedBinaryImageUnit unit, IntermediateResultExtraInfo info) {
        record("onTextureRemovedBinaryImageUnitReceived", unit, info);
    }

    @Override
    public void onContoursUnitReceived(ContoursUnit unit, IntermediateResultExtraInfo info) {
        record("onContoursUnitReceived", unit, info);
    }

    @Override
    public void onShortLinesUnitReceived(ShortLinesUnit unit, IntermediateResultExtraInfo info) {
        record("onShortLinesUnitReceived", unit, info);
    }

    @Override
    public void onLineSegmentsUnitReceived(LineSegmentsUnit unit, IntermediateResultExtraInfo info) {
        record("onLineSegmentsUnitReceived", unit, info);
    }

    @Override
    public void onTextZonesUnitReceived(TextZonesUnit unit, IntermediateResultExtraInfo info) {
        record("onTextZonesUnitReceived", unit, info);
    }

    @Override
    public void onTextRemovedBinaryImageUnitReceived(TextRemovedBinaryImageUnit unit, IntermediateResultExtraInfo info) {
        record("onTextRemovedBinaryImageUnitReceived", unit, info);
    }

    @Override
    public void onLongLinesUnitReceived(LongLinesUnit unit, IntermediateResultExtraInfo info) {
        record("onLongLinesUnitReceived", unit, info);
    }

    @Override
    public void onCornersUnitReceived(CornersUnit unit, IntermediateResultExtraInfo info) {
        record("onCornersUnitReceived", unit, info);
    }

    @Override
    public void onCandidateQuadEdgesUnitReceived(CandidateQuadEdgesUnit unit, IntermediateResultExtraInfo info) {
        record("onCandidateQuadEdgesUnitReceived", unit, info);
    }

    @Override
    public void onCandidateBarcodeZonesUnitReceived(CandidateBarcodeZonesUnit unit, IntermediateResultExtraInfo info) {
        record("onCandidateBarcodeZonesUnitReceived", unit, info);
    }

    @Override
    public void onScaledBarcodeImageUnitReceived(ScaledBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
        record("onScaledBarcodeImageUnitReceived", unit, info);
    }

    @Override
    public void onDeformationResistedBarcodeImageUnitReceived(DeformationResistedBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
        record("onDeformationResistedBarcodeImageUnitReceived", unit, info);
    }

    @Override
    public void onComplementedBarcodeImageUnitReceived(ComplementedBarcodeImageUnit unit, IntermediateResultExtraInfo info) {
        record("onComplementedBarcodeImageUnitReceived", unit, info);
    }

    @Override
    public void onRawTextLinesUnitReceived(RawTextLinesUnit unit, IntermediateResultExtraInfo info) {
        record("onRawTextLinesUnitReceived", unit, info);
    }

    @Override
    public void onLogicLinesUnitReceived(LogicLinesUnit unit, IntermediateResultExtraInfo info) {
        record("onLogicLinesUnitReceived", unit, info);
    }

    @Override
    public void onEnhancedImageReceived(EnhancedImageUnit unit, IntermediateResultExtraInfo info) {
        record("onEnhancedImageReceived", unit, info);
    }

    @Override
    public void onTargetROIResultsReceived(IntermediateResult result, IntermediateResultExtraInfo info) {
        record("onTargetROIResultsReceived", result, info);
    }
}
