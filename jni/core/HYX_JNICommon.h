// Class tables and load hooks of the core module.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_hyx_jni {

// The 42 Java classes of the core, in the order the load hook looks them up. A table that the
// hook could not fill stays empty; reading it through a conversion operator names what is missing.
struct JNIID_CoreModule {
    // Every other member of this struct is declared against this table as its owner. Class names
    // use slashes, as JNI expects, not dots.
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/CoreModule"};
    // This and the next four entries are static methods that take no arguments and return a
    // boolean ("()Z"). JNI looks up static and instance members through different calls, so
    // MemberKind must match the Java declaration or the lookup fails.
    static inline zembrix_jni::JClassSub<jmethodID> loadBarcodeReaderModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadBarcodeReaderModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadCodeParserModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadCodeParserModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadDocumentNormalizerModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadDocumentNormalizerModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadImageProcessingModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadImageProcessingModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadLabelRecognizerModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadLabelRecognizerModule", "()Z"};
};

// The Java Point wraps a native point through a long handle. MakeCPointImpl reads nativeValue and
// copies the point it names, and MakeJPointImpl builds a new Point by passing a handle to ctor_J.
struct JNIID_Point {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Point"};
    // "J" is the JNI descriptor for long. This is the handle that CheckHandle turns back into a
    // pointer, and the geometry code reports it under the name nativeValue.
    static inline zembrix_jni::JClassSub<jfieldID> nativeValue{
        clazz, zembrix_jni::MemberKind::Field, "nativeValue", "J"};
    // "(J)V" is a constructor that takes one long and returns void. Every ctor_J in these tables
    // has this form.
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Follows the same handle pattern as Point. MakeCContourImpl copies the contour the handle names,
// so its result does not depend on the Java object staying open.
struct JNIID_Contour {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Contour"};
    static inline zembrix_jni::JClassSub<jfieldID> nativeValue{
        clazz, zembrix_jni::MemberKind::Field, "nativeValue", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// value is an int array ("[I"). MakeCVector4Impl needs at least four elements in it and reads only
// the first four. MakeJVector4Impl passes four ints straight to ctor_IIII and leaves building the
// array to Java.
struct JNIID_Vector4 {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Vector4"};
    static inline zembrix_jni::JClassSub<jfieldID> value{
        clazz, zembrix_jni::MemberKind::Field, "value", "[I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_IIII{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(IIII)V"};
};

struct JNIID_LineSegment {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/LineSegment"};
    // Object descriptors take the form "L<class with slashes>;", so a class that moves package
    // must change here and in every signature that names it.
    static inline zembrix_jni::JClassSub<jfieldID> startPoint{
        clazz, zembrix_jni::MemberKind::Field, "startPoint", "Lcom/zembrix/core/basic_structures/Point;"};
    static inline zembrix_jni::JClassSub<jfieldID> endPoint{
        clazz, zembrix_jni::MemberKind::Field, "endPoint", "Lcom/zembrix/core/basic_structures/Point;"};
    // Takes the start point first, then the end point. MakeJLineSegmentImpl passes them in that
    // order and hands both to the new segment only after the constructor returns.
    static inline zembrix_jni::JClassSub<jmethodID> ctor_LpointLpoint{
        clazz, zembrix_jni::MemberKind::Method, "<init>",
        "(Lcom/zembrix/core/basic_structures/Point;Lcom/zembrix/core/basic_structures/Point;)V"};
};

// Built with the no-argument ctor and then filled field by field. MakeCCornerImpl reads type,
// intersection, line1 and line2 in that order and stops at the first one that fails.
struct JNIID_Corner {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Corner"};
    // An int ("I"), copied as is in both directions.
    static inline zembrix_jni::JClassSub<jfieldID> type{
        clazz, zembrix_jni::MemberKind::Field, "type", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> intersection{
        clazz, zembrix_jni::MemberKind::Field, "intersection", "Lcom/zembrix/core/basic_structures/Point;"};
    static inline zembrix_jni::JClassSub<jfieldID> line1{
        clazz, zembrix_jni::MemberKind::Field, "line1", "Lcom/zembrix/core/basic_structures/LineSegment;"};
    static inline zembrix_jni::JClassSub<jfieldID> line2{
        clazz, zembrix_jni::MemberKind::Field, "line2", "Lcom/zembrix/core/basic_structures/LineSegment;"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

// Holds two Corner fields, always read and written start first, so a failing start corner stops
// before the end corner is touched.
struct JNIID_Edge {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Edge"};
    static inline zembrix_jni::JClassSub<jfieldID> startCorner{
        clazz, zembrix_jni::MemberKind::Field, "startCorner", "Lcom/zembrix/core/basic_structures/Corner;"};
    static inline zembrix_jni::JClassSub<jfieldID> endCorner{
        clazz, zembrix_jni::MemberKind::Field, "endCorner", "Lcom/zembrix/core/basic_structures/Corner;"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

// The converters access these five int fields one by one by name. MakeJRectImpl first makes an
// empty Rect through ctor and then sets each field.
struct JNIID_Rect {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Rect"};
    static inline zembrix_jni::JClassSub<jfieldID> left{
        clazz, zembrix_jni::MemberKind::Field, "left", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> top{
        clazz, zembrix_jni::MemberKind::Field, "top", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> right{
        clazz, zembrix_jni::MemberKind::Field, "right", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> bottom{
        clazz, zembrix_jni::MemberKind::Field, "bottom", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> id{
        clazz, zembrix_jni::MemberKind::Field, "id", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

// points is an array of Point ("[L...;"). Readers need at least four elements and use only the
// first four. The writer reuses the array that ctor leaves in the field when it has four or more
// slots, and otherwise stores a new one.
struct JNIID_Quadrilateral {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/Quadrilateral"};
    static inline zembrix_jni::JClassSub<jfieldID> points{
        clazz, zembrix_jni::MemberKind::Field, "points", "[Lcom/zembrix/core/basic_structures/Point;"};
    // A plain int. It is read after the four points and written last by MakeJQuadrilateralImpl.
    static inline zembrix_jni::JClassSub<jfieldID> id{
        clazz, zembrix_jni::MemberKind::Field, "id", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

struct JNIID_ImageData {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/ImageData"};
    // The constructor takes a byte array, five ints and an ImageTag, in that order. Any change to
    // the Java parameter list must be mirrored in this descriptor.
    static inline zembrix_jni::JClassSub<jmethodID> ctor_ABIIIIILtag{
        clazz, zembrix_jni::MemberKind::Method, "<init>",
        "([BIIIIILcom/zembrix/core/basic_structures/ImageTag;)V"};
    // The getters here are instance methods with no arguments. "()[B" returns a byte array and
    // "()I" returns an int.
    static inline zembrix_jni::JClassSub<jmethodID> getBytes{
        clazz, zembrix_jni::MemberKind::Method, "getBytes", "()[B"};
    static inline zembrix_jni::JClassSub<jmethodID> getWidth{
        clazz, zembrix_jni::MemberKind::Method, "getWidth", "()I"};
    static inline zembrix_jni::JClassSub<jmethodID> getHeight{
        clazz, zembrix_jni::MemberKind::Method, "getHeight", "()I"};
    static inline zembrix_jni::JClassSub<jmethodID> getStride{
        clazz, zembrix_jni::MemberKind::Method, "getStride", "()I"};
    static inline zembrix_jni::JClassSub<jmethodID> getImagePixelFormat{
        clazz, zembrix_jni::MemberKind::Method, "getImagePixelFormat", "()I"};
    static inline zembrix_jni::JClassSub<jmethodID> getOrientation{
        clazz, zembrix_jni::MemberKind::Method, "getOrientation", "()I"};
    static inline zembrix_jni::JClassSub<jmethodID> getImageTag{
        clazz, zembrix_jni::MemberKind::Method, "getImageTag",
        "()Lcom/zembrix/core/basic_structures/ImageTag;"};
    // Static: takes a long and a boolean and returns an ImageData. getNativeInstance goes the
    // other way, taking an ImageData and returning a long.
    static inline zembrix_jni::JClassSub<jmethodID> makeNativeImageData{
        clazz, zembrix_jni::MemberKind::StaticMethod, "makeNativeImageData",
        "(JZ)Lcom/zembrix/core/basic_structures/ImageData;"};
    static inline zembrix_jni::JClassSub<jmethodID> getNativeInstance{
        clazz, zembrix_jni::MemberKind::StaticMethod, "getNativeInstance",
        "(Lcom/zembrix/core/basic_structures/ImageData;)J"};
};

// Only the long field nativeResult is looked up in this class. IntermediateResult has a field of
// the same name, but each table resolves its own.
struct JNIID_CapturedResultBase {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/CapturedResultBase"};
    static inline zembrix_jni::JClassSub<jfieldID> nativeResult{
        clazz, zembrix_jni::MemberKind::Field, "nativeResult", "J"};
};

struct JNIID_ImageSourceErrorListener {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/ImageSourceErrorListener"};
    // An instance method that takes an int and a String and returns void.
    static inline zembrix_jni::JClassSub<jmethodID> onErrorReceived{
        clazz, zembrix_jni::MemberKind::Method, "onErrorReceived", "(ILjava/lang/String;)V"};
};

// Mixes one long field, four instance methods and four static helpers. The static ones convert
// between a long and adapter or listener objects, or report whether a given adapter overrides
// getImage.
struct JNIID_ImageSourceAdapter {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/ImageSourceAdapter"};
    // A long field. TextZone has a field of the same name, resolved separately through its own
    // table.
    static inline zembrix_jni::JClassSub<jfieldID> mInstance{
        clazz, zembrix_jni::MemberKind::Field, "mInstance", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> hasNextImageToFetch{
        clazz, zembrix_jni::MemberKind::Method, "hasNextImageToFetch", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> startFetching{
        clazz, zembrix_jni::MemberKind::Method, "startFetching", "()V"};
    static inline zembrix_jni::JClassSub<jmethodID> stopFetching{
        clazz, zembrix_jni::MemberKind::Method, "stopFetching", "()V"};
    static inline zembrix_jni::JClassSub<jmethodID> getImage{
        clazz, zembrix_jni::MemberKind::Method, "getImage",
        "()Lcom/zembrix/core/basic_structures/ImageData;"};
    static inline zembrix_jni::JClassSub<jmethodID> createImageSourceAdapterFromInstance{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createImageSourceAdapterFromInstance",
        "(J)Lcom/zembrix/core/basic_structures/ImageSourceAdapter;"};
    // Takes a listener and returns a listener; both are of the ImageSourceErrorListener type.
    static inline zembrix_jni::JClassSub<jmethodID> wrapImageSourceErrorListener{
        clazz, zembrix_jni::MemberKind::StaticMethod, "wrapImageSourceErrorListener",
        "(Lcom/zembrix/core/basic_structures/ImageSourceErrorListener;)Lcom/zembrix/core/basic_structures/ImageSourceErrorListener;"};
    static inline zembrix_jni::JClassSub<jmethodID> getInstanceFromImageSourceErrorListener{
        clazz, zembrix_jni::MemberKind::StaticMethod, "getInstanceFromImageSourceErrorListener",
        "(Lcom/zembrix/core/basic_structures/ImageSourceErrorListener;)J"};
    // Static: takes an ImageSourceAdapter and returns a boolean.
    static inline zembrix_jni::JClassSub<jmethodID> overridesGetImage{
        clazz, zembrix_jni::MemberKind::StaticMethod, "overridesGetImage",
        "(Lcom/zembrix/core/basic_structures/ImageSourceAdapter;)Z"};
};

// Three int fields and a no-argument constructor; no method of this class is looked up.
struct JNIID_PDFReadingParameter {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/PDFReadingParameter"};
    static inline zembrix_jni::JClassSub<jfieldID> mode{
        clazz, zembrix_jni::MemberKind::Field, "mode", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> dpi{
        clazz, zembrix_jni::MemberKind::Field, "dpi", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> rasterDataSource{
        clazz, zembrix_jni::MemberKind::Field, "rasterDataSource", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
};

// Two int fields plus two instance methods. getType returns an int, and clone returns a new
// ImageTag typed as ImageTag.
struct JNIID_ImageTag {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/ImageTag"};
    static inline zembrix_jni::JClassSub<jfieldID> imageId{
        clazz, zembrix_jni::MemberKind::Field, "imageId", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> mode{
        clazz, zembrix_jni::MemberKind::Field, "mode", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> getType{
        clazz, zembrix_jni::MemberKind::Method, "getType", "()I"};
    static inline zembrix_jni::JClassSub<jmethodID> clone{
        clazz, zembrix_jni::MemberKind::Method, "clone", "()Lcom/zembrix/core/basic_structures/ImageTag;"};
};

// Holds a String field, two int fields and a constructor taking a String and two ints. The
// descriptor fixes only the parameter types, not which field each one fills.
struct JNIID_FileImageTag {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/FileImageTag"};
    static inline zembrix_jni::JClassSub<jfieldID> filePath{
        clazz, zembrix_jni::MemberKind::Field, "filePath", "Ljava/lang/String;"};
    static inline zembrix_jni::JClassSub<jfieldID> pageNumber{
        clazz, zembrix_jni::MemberKind::Field, "pageNumber", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> totalPages{
        clazz, zembrix_jni::MemberKind::Field, "totalPages", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_LstrII{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(Ljava/lang/String;II)V"};
};

// The constructor takes an int, a boolean, a Rect and two ints, in that order. cropRegion holds a
// Rect object, not four ints.
struct JNIID_VideoFrameTag {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/VideoFrameTag"};
    static inline zembrix_jni::JClassSub<jfieldID> quality{
        clazz, zembrix_jni::MemberKind::Field, "quality", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> isCropped{
        clazz, zembrix_jni::MemberKind::Field, "isCropped", "Z"};
    static inline zembrix_jni::JClassSub<jfieldID> cropRegion{
        clazz, zembrix_jni::MemberKind::Field, "cropRegion", "Lcom/zembrix/core/basic_structures/Rect;"};
    static inline zembrix_jni::JClassSub<jfieldID> originalWidth{
        clazz, zembrix_jni::MemberKind::Field, "originalWidth", "I"};
    static inline zembrix_jni::JClassSub<jfieldID> originalHeight{
        clazz, zembrix_jni::MemberKind::Field, "originalHeight", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_IZLrectII{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(IZLcom/zembrix/core/basic_structures/Rect;II)V"};
};

// A long field nativeItem together with a constructor taking one long.
struct JNIID_CapturedResultItem {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/CapturedResultItem"};
    static inline zembrix_jni::JClassSub<jfieldID> nativeItem{
        clazz, zembrix_jni::MemberKind::Field, "nativeItem", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Only a constructor taking a long; no field of this class is looked up.
struct JNIID_OriginalImageResultItem {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/OriginalImageResultItem"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Lives in the intermediate_results package, unlike the basic_structures classes above. It has a
// long field and a constructor taking a long.
struct JNIID_RegionObjectElement {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/RegionObjectElement"};
    static inline zembrix_jni::JClassSub<jfieldID> nativeElement{
        clazz, zembrix_jni::MemberKind::Field, "nativeElement", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Only a constructor taking a long.
struct JNIID_PredetectedRegionElement {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/PredetectedRegionElement"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Sits directly in com/zembrix/core. It holds two String fields, a boolean and an int, with a
// no-argument constructor and three static methods that move a long into or out of an object of
// this class.
struct JNIID_IntermediateResultExtraInfo {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/IntermediateResultExtraInfo"};
    static inline zembrix_jni::JClassSub<jfieldID> targetROIDefName{
        clazz, zembrix_jni::MemberKind::Field, "targetROIDefName", "Ljava/lang/String;"};
    static inline zembrix_jni::JClassSub<jfieldID> taskName{
        clazz, zembrix_jni::MemberKind::Field, "taskName", "Ljava/lang/String;"};
    static inline zembrix_jni::JClassSub<jfieldID> isSectionLevelResult{
        clazz, zembrix_jni::MemberKind::Field, "isSectionLevelResult", "Z"};
    static inline zembrix_jni::JClassSub<jfieldID> sectionType{
        clazz, zembrix_jni::MemberKind::Field, "sectionType", "I"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "()V"};
    // Static: takes a long and returns a new IntermediateResultExtraInfo.
    static inline zembrix_jni::JClassSub<jmethodID> createFromIntermediateResultExtraInfo{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createFromIntermediateResultExtraInfo",
        "(J)Lcom/zembrix/core/IntermediateResultExtraInfo;"};
    static inline zembrix_jni::JClassSub<jmethodID> getNativeInfoFromIntermediateResultExtraInfo{
        clazz, zembrix_jni::MemberKind::StaticMethod, "getNativeInfoFromIntermediateResultExtraInfo",
        "(Lcom/zembrix/core/IntermediateResultExtraInfo;)J"};
    // Static: takes the object and a long and returns void.
    static inline zembrix_jni::JClassSub<jmethodID> setNativeInfoToIntermediateResultExtraInfo{
        clazz, zembrix_jni::MemberKind::StaticMethod, "setNativeInfoToIntermediateResultExtraInfo",
        "(Lcom/zembrix/core/IntermediateResultExtraInfo;J)V"};
};

// A long field nativeResultUnit together with a constructor taking a long.
struct JNIID_IntermediateResultUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/IntermediateResultUnit"};
    static inline zembrix_jni::JClassSub<jfieldID> nativeResultUnit{
        clazz, zembrix_jni::MemberKind::Field, "nativeResultUnit", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_IntermediateResult {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/IntermediateResult"};
    static inline zembrix_jni::JClassSub<jfieldID> nativeResult{
        clazz, zembrix_jni::MemberKind::Field, "nativeResult", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// This table and the unit tables after it, through ShortLinesUnit, each hold only a "(J)V"
// constructor. Every one must still resolve, since all of them sit in the eager list of the load
// hook.
struct JNIID_ColourImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/ColourImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_ScaledColourImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/ScaledColourImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_GrayscaleImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/GrayscaleImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_TransformedGrayscaleImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TransformedGrayscaleImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_PredetectedRegionsUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/PredetectedRegionsUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_EnhancedGrayscaleImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/EnhancedGrayscaleImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_BinaryImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/BinaryImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_TextureDetectionResultUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TextureDetectionResultUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_TextureRemovedGrayscaleImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TextureRemovedGrayscaleImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_TextureRemovedBinaryImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TextureRemovedBinaryImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Unlike the surrounding unit tables, this one also looks up the long field mInstance.
struct JNIID_TextZone {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TextZone"};
    static inline zembrix_jni::JClassSub<jfieldID> mInstance{
        clazz, zembrix_jni::MemberKind::Field, "mInstance", "J"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_TextZonesUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TextZonesUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_TextRemovedBinaryImageUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/TextRemovedBinaryImageUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_ContoursUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/ContoursUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_LineSegmentsUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/LineSegmentsUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

struct JNIID_ShortLinesUnit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/ShortLinesUnit"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Only a constructor taking a long.
struct JNIID_ObservationParameters {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/intermediate_results/ObservationParameters"};
    static inline zembrix_jni::JClassSub<jmethodID> ctor_J{
        clazz, zembrix_jni::MemberKind::Method, "<init>", "(J)V"};
};

// Exceptions are made through the static factory createException, which takes an int and a String,
// not through a constructor.
struct JNIID_CoreException {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/CoreException"};
    static inline zembrix_jni::JClassSub<jmethodID> createException{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/core/CoreException;"};
};

} // namespace zembrix_hyx_jni
