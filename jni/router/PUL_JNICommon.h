// Class tables and load hooks of the router module.
#pragma once

#include <jni.h>

#include "JNIClass.h"
#include "JNIDelayValue.h"
#include "JNIException.h"

namespace zembrix_pul_jni {

using zembrix_jni::JClass;
using zembrix_jni::JClassSub;
using zembrix_jni::MemberKind;

// Declares a void callback that takes one unit and one IntermediateResultExtraInfo. It relies on
// string-literal joining, so unitClass must be a literal class name in slash form without the L
// and the semicolon. For onContoursUnitReceived the signature becomes
// "(Lcom/zembrix/core/intermediate_results/ContoursUnit;Lcom/zembrix/core/IntermediateResultExtraInfo;)V".
// The member binds to whatever clazz the enclosing struct declared before it.
#define ZEMBRIX_PUL_UNIT_CALLBACK(method, unitClass)                                                 \
    static inline JClassSub<jmethodID> method{                                                       \
        clazz, MemberKind::Method, #method,                                                          \
        "(L" unitClass ";Lcom/zembrix/core/IntermediateResultExtraInfo;)V"}

// The tables are looked up at load in the order they are declared here, the settings class
// last and only at its first use.

struct JNIID_CapturedResult {
    // Looked up first of the eager classes listed in PUL_JNI_OnLoad.
    static inline JClass clazz{"com/zembrix/pul/CapturedResult"};
    // Takes the result's handle; MakeJCapturedResultImpl calls it, and the constructor then takes
    // Java's counted reference through nativeRetain.
    static inline JClassSub<jmethodID> ctor_J{clazz, MemberKind::Method, "<init>", "(J)V"};
};

// The Java receiver whose callbacks take the intermediate-result units of the core and of the
// barcode, text, document and parser modules.
struct JNIID_IntermediateResultReceiver {
    static inline JClass clazz{"com/zembrix/pul/IntermediateResultReceiver"};
    // A long field on the Java receiver.
    static inline JClassSub<jfieldID> mInstance{clazz, MemberKind::Field, "mInstance", "J"};
    // Takes the general IntermediateResult type rather than a typed unit;
    // onTargetROIResultsReceived below has the same signature.
    ZEMBRIX_PUL_UNIT_CALLBACK(onTaskResultsReceived, "com/zembrix/core/intermediate_results/IntermediateResult");
    // Every callback from here on uses the same two-argument void form; only the unit class
    // differs.
    ZEMBRIX_PUL_UNIT_CALLBACK(onPredetectedRegionsReceived, "com/zembrix/core/intermediate_results/PredetectedRegionsUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onLocalizedBarcodesReceived, "com/zembrix/kex/intermediate_results/LocalizedBarcodesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onDecodedBarcodesReceived, "com/zembrix/kex/intermediate_results/DecodedBarcodesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onLocalizedTextLinesReceived, "com/zembrix/nio/intermediate_results/LocalizedTextLinesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onRecognizedTextLinesReceived, "com/zembrix/nio/intermediate_results/RecognizedTextLinesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onDetectedQuadsReceived, "com/zembrix/suh/intermediate_results/DetectedQuadsUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onDeskewedImageReceived, "com/zembrix/suh/intermediate_results/DeskewedImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onColourImageUnitReceived, "com/zembrix/core/intermediate_results/ColourImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onScaledColourImageUnitReceived, "com/zembrix/core/intermediate_results/ScaledColourImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onGrayscaleImageUnitReceived, "com/zembrix/core/intermediate_results/GrayscaleImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onTransformedGrayscaleImageUnitReceived,
                              "com/zembrix/core/intermediate_results/TransformedGrayscaleImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onEnhancedGrayscaleImageUnitReceived,
                              "com/zembrix/core/intermediate_results/EnhancedGrayscaleImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onBinaryImageUnitReceived, "com/zembrix/core/intermediate_results/BinaryImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onTextureDetectionResultUnitReceived,
                              "com/zembrix/core/intermediate_results/TextureDetectionResultUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onTextureRemovedGrayscaleImageUnitReceived,
                              "com/zembrix/core/intermediate_results/TextureRemovedGrayscaleImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onTextureRemovedBinaryImageUnitReceived,
                              "com/zembrix/core/intermediate_results/TextureRemovedBinaryImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onContoursUnitReceived, "com/zembrix/core/intermediate_results/ContoursUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onShortLinesUnitReceived, "com/zembrix/core/intermediate_results/ShortLinesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onLineSegmentsUnitReceived, "com/zembrix/core/intermediate_results/LineSegmentsUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onTextZonesUnitReceived, "com/zembrix/core/intermediate_results/TextZonesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onTextRemovedBinaryImageUnitReceived,
                              "com/zembrix/core/intermediate_results/TextRemovedBinaryImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onLongLinesUnitReceived, "com/zembrix/suh/intermediate_results/LongLinesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onCornersUnitReceived, "com/zembrix/suh/intermediate_results/CornersUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onCandidateQuadEdgesUnitReceived, "com/zembrix/suh/intermediate_results/CandidateQuadEdgesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onCandidateBarcodeZonesUnitReceived,
                              "com/zembrix/kex/intermediate_results/CandidateBarcodeZonesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onScaledBarcodeImageUnitReceived, "com/zembrix/kex/intermediate_results/ScaledBarcodeImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onDeformationResistedBarcodeImageUnitReceived,
                              "com/zembrix/kex/intermediate_results/DeformationResistedBarcodeImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onComplementedBarcodeImageUnitReceived,
                              "com/zembrix/kex/intermediate_results/ComplementedBarcodeImageUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onRawTextLinesUnitReceived, "com/zembrix/nio/intermediate_results/RawTextLinesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onLogicLinesUnitReceived, "com/zembrix/suh/intermediate_results/LogicLinesUnit");
    ZEMBRIX_PUL_UNIT_CALLBACK(onEnhancedImageReceived, "com/zembrix/suh/intermediate_results/EnhancedImageUnit");
    // Same argument type as onTaskResultsReceived, so the two differ only by name.
    ZEMBRIX_PUL_UNIT_CALLBACK(onTargetROIResultsReceived, "com/zembrix/core/intermediate_results/IntermediateResult");
};

#undef ZEMBRIX_PUL_UNIT_CALLBACK

// Built from a native handle through its one-long constructor.
struct JNIID_IntermediateResultManager {
    static inline JClass clazz{"com/zembrix/pul/IntermediateResultManager"};
    // Signature "(J)V": the single argument is the native handle.
    static inline JClassSub<jmethodID> ctor_J{clazz, MemberKind::Method, "<init>", "(J)V"};
};

// The typed result callbacks that the result receiver and the result filter share.
#define ZEMBRIX_PUL_TYPED_RESULT_CALLBACKS                                                           \
    static inline JClassSub<jmethodID> onOriginalImageResultReceived{                               \
        clazz, MemberKind::Method, "onOriginalImageResultReceived",                                  \
        "(Lcom/zembrix/core/basic_structures/OriginalImageResultItem;)V"};                           \
    static inline JClassSub<jmethodID> onDecodedBarcodesReceived{                                   \
        clazz, MemberKind::Method, "onDecodedBarcodesReceived", "(Lcom/zembrix/kex/DecodedBarcodesResult;)V"}; \
    static inline JClassSub<jmethodID> onRecognizedTextLinesReceived{                               \
        clazz, MemberKind::Method, "onRecognizedTextLinesReceived",                                  \
        "(Lcom/zembrix/nio/RecognizedTextLinesResult;)V"};                                           \
    static inline JClassSub<jmethodID> onProcessedDocumentResultReceived{                           \
        clazz, MemberKind::Method, "onProcessedDocumentResultReceived",                              \
        "(Lcom/zembrix/suh/ProcessedDocumentResult;)V"};                                             \
    static inline JClassSub<jmethodID> onParsedResultsReceived{                                     \
        clazz, MemberKind::Method, "onParsedResultsReceived", "(Lcom/zembrix/mav/ParsedResult;)V"}

// The Java result receiver: one callback for the whole captured result plus the five typed
// callbacks.
struct JNIID_CapturedResultReceiver {
    static inline JClass clazz{"com/zembrix/pul/CapturedResultReceiver"};
    // A long field on the Java receiver.
    static inline JClassSub<jfieldID> mInstance{clazz, MemberKind::Field, "mInstance", "J"};
    // Receives the whole result as a Java CapturedResult.
    static inline JClassSub<jmethodID> onCapturedResultReceived{
        clazz, MemberKind::Method, "onCapturedResultReceived", "(Lcom/zembrix/pul/CapturedResult;)V"};
    // Expanded after clazz, so the five typed callbacks bind to this struct's class.
    ZEMBRIX_PUL_TYPED_RESULT_CALLBACKS;
};

// Has the same five typed callbacks as the receiver but no whole-result callback.
struct JNIID_CapturedResultFilter {
    static inline JClass clazz{"com/zembrix/pul/CapturedResultFilter"};
    // A long field on the Java filter.
    static inline JClassSub<jfieldID> mInstance{clazz, MemberKind::Field, "mInstance", "J"};
    // Bound to the filter's own clazz, even though the text is the same as in the receiver.
    ZEMBRIX_PUL_TYPED_RESULT_CALLBACKS;
};

#undef ZEMBRIX_PUL_TYPED_RESULT_CALLBACKS

// The capture-state listener; its callback takes one int.
struct JNIID_CaptureStateListener {
    static inline JClass clazz{"com/zembrix/pul/CaptureStateListener"};
    // Signature "(I)V": one int argument, no return value.
    static inline JClassSub<jmethodID> onCaptureStateChanged{clazz, MemberKind::Method, "onCaptureStateChanged", "(I)V"};
};

// The image-source listener; its callback also takes a single int state.
struct JNIID_ImageSourceStateListener {
    static inline JClass clazz{"com/zembrix/pul/ImageSourceStateListener"};
    // Signature "(I)V": one int argument, no return value.
    static inline JClassSub<jmethodID> onImageSourceStateReceived{
        clazz, MemberKind::Method, "onImageSourceStateReceived", "(I)V"};
};

// A Java class with a long field and a no-argument constructor.
struct JNIID_BufferedItemsManager {
    static inline JClass clazz{"com/zembrix/pul/BufferedItemsManager"};
    // A long field on the Java manager.
    static inline JClassSub<jfieldID> mInstance{clazz, MemberKind::Field, "mInstance", "J"};
    // The no-argument constructor.
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
};

// The router class: a long field plus two pairs of static helpers, one pair for each listener
// kind.
struct JNIID_OrvantaRouter {
    static inline JClass clazz{"com/zembrix/pul/OrvantaRouter"};
    // A long field on the Java router.
    static inline JClassSub<jfieldID> mInstance{clazz, MemberKind::Field, "mInstance", "J"};
    // Static helper: takes an ImageSourceStateListener and answers an ImageSourceStateListener.
    static inline JClassSub<jmethodID> wrapImageSourceStateListener{
        clazz, MemberKind::StaticMethod, "wrapImageSourceStateListener",
        "(Lcom/zembrix/pul/ImageSourceStateListener;)Lcom/zembrix/pul/ImageSourceStateListener;"};
    // Static helper: takes the same listener type and answers a long.
    static inline JClassSub<jmethodID> getInstanceFromImageSourceStateListener{
        clazz, MemberKind::StaticMethod, "getInstanceFromImageSourceStateListener",
        "(Lcom/zembrix/pul/ImageSourceStateListener;)J"};
    // The same wrap pattern as above, for capture-state listeners.
    static inline JClassSub<jmethodID> wrapCaptureStateListener{
        clazz, MemberKind::StaticMethod, "wrapCaptureStateListener",
        "(Lcom/zembrix/pul/CaptureStateListener;)Lcom/zembrix/pul/CaptureStateListener;"};
    // The same long-answering pattern as above, for capture-state listeners.
    static inline JClassSub<jmethodID> getInstanceFromCaptureStateListener{
        clazz, MemberKind::StaticMethod, "getInstanceFromCaptureStateListener",
        "(Lcom/zembrix/pul/CaptureStateListener;)J"};
};

// Looked up at load although nothing calls them.
struct JNIID_OrvantaRouterModule {
    // Listed among the eager classes of PUL_JNI_OnLoad.
    static inline JClass clazz{"com/zembrix/pul/OrvantaRouterModule"};
    // Each load method here is static, takes no arguments and answers a boolean ("()Z").
    static inline JClassSub<jmethodID> loadCoreModule{clazz, MemberKind::StaticMethod, "loadCoreModule", "()Z"};
    static inline JClassSub<jmethodID> loadBarcodeReaderModule{
        clazz, MemberKind::StaticMethod, "loadBarcodeReaderModule", "()Z"};
    static inline JClassSub<jmethodID> loadCodeParserModule{clazz, MemberKind::StaticMethod, "loadCodeParserModule", "()Z"};
    static inline JClassSub<jmethodID> loadDocumentNormalizerModule{
        clazz, MemberKind::StaticMethod, "loadDocumentNormalizerModule", "()Z"};
    static inline JClassSub<jmethodID> loadLabelRecognizerModule{
        clazz, MemberKind::StaticMethod, "loadLabelRecognizerModule", "()Z"};
};

// Java's error type for router codes; OrvantaJNIError below is built on this table.
struct JNIID_OrvantaError {
    static inline JClass clazz{"com/zembrix/pul/OrvantaError"};
    // Static factory taking an int code and a message string, answering an OrvantaError.
    static inline JClassSub<jmethodID> createError{
        clazz, MemberKind::StaticMethod, "createError", "(ILjava/lang/String;)Lcom/zembrix/pul/OrvantaError;"};
};

// Its pointer type picks the router's Internal_ hooks below by argument-dependent lookup.
struct JNIID_OrvantaException {
    static inline JClass clazz{"com/zembrix/pul/OrvantaException"};
    // Static factory taking an int code and a message string, answering an OrvantaException.
    static inline JClassSub<jmethodID> createException{
        clazz, MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/pul/OrvantaException;"};
};

// Read by the settings converters only; its initialiser is installed by
// PUL_JNI_Initialize_Static and runs at the first conversion.
struct JNIID_SimplifiedOrvantaSettings {
    // Not in the eager or lazy class lists of PUL_JNI_OnLoad.
    static inline JClass clazz{"com/zembrix/pul/SimplifiedOrvantaSettings"};
    // An int field of the Java settings.
    static inline JClassSub<jfieldID> outputOriginalImage{clazz, MemberKind::Field, "outputOriginalImage", "I"};
    // Holds a Java Quadrilateral object, not numbers.
    static inline JClassSub<jfieldID> roi{clazz, MemberKind::Field, "roi", "Lcom/zembrix/core/basic_structures/Quadrilateral;"};
    // An int field, declared separately from the roi it sits beside.
    static inline JClassSub<jfieldID> roiMeasuredInPercentage{clazz, MemberKind::Field, "roiMeasuredInPercentage", "I"};
    // An int field of the Java settings.
    static inline JClassSub<jfieldID> maxParallelTasks{clazz, MemberKind::Field, "maxParallelTasks", "I"};
    // An int field of the Java settings.
    static inline JClassSub<jfieldID> timeout{clazz, MemberKind::Field, "timeout", "I"};
    // Nested settings typed by the barcode module's class, so that module's converters read it.
    static inline JClassSub<jfieldID> barcodeSettings{
        clazz, MemberKind::Field, "barcodeSettings", "Lcom/zembrix/kex/SimplifiedBarcodeReaderSettings;"};
    // Nested settings typed by the text module's class.
    static inline JClassSub<jfieldID> labelSettings{
        clazz, MemberKind::Field, "labelSettings", "Lcom/zembrix/nio/SimplifiedLabelRecognizerSettings;"};
    // An int field of the Java settings.
    static inline JClassSub<jfieldID> minImageCaptureInterval{clazz, MemberKind::Field, "minImageCaptureInterval", "I"};
    // Nested settings typed by the document module's class.
    static inline JClassSub<jfieldID> documentSettings{
        clazz, MemberKind::Field, "documentSettings", "Lcom/zembrix/suh/SimplifiedDocumentNormalizerSettings;"};
    // The no-argument constructor.
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
};

using OrvantaJNIError = zembrix_jni::JNIError<JNIID_OrvantaError>;

// The router's warning hooks of zembrix_jni::CheckErrorCode, found by argument-dependent
// lookup: -10076 and -10077 are warnings, which the natives that check this way ignore.
bool Internal_CheckErrorCodeWarning(int errorCode, const JNIID_OrvantaException*);
// The router's definition of this hook ignores all of its arguments.
void Internal_SetErrorResult(int errorCode, const char* message, const JNIID_OrvantaException*);

// Installs the settings class's initialiser without running it.
void PUL_JNI_Initialize_Static();

// The router's creation check for intermediate-result receivers, registered with the core once.
struct HL_Ability {
    // Its body is set by StartCreationChecks and first tried there with try_init.
    static inline zembrix_jni::DelayJNIValue<void> initFromHYX;
    // Built on initFromHYX, so its value is the registration's answer that the initialiser stores
    // as a long.
    static inline zembrix_jni::DelayJNIValue<long> checkIfAbleToCreateCAbstractIntermediateResultReceiver{initFromHYX};
};

// Accepts the Java intermediate-result receivers of this module.
bool CheckIfAbleToCreateCIntermediateResultReceiver(JNIEnv* env, jobject object, void* userData);

} // namespace zembrix_pul_jni
