/*
 * Converts native barcode-reader objects into Java objects and reads the native address back out
 * of them. The wrapper builders pass the native address as a long to the Java class's constructor,
 * so the Java object refers to the native object instead of copying it. The two getters reverse
 * this by reading mInstance. Format details go the other way: a fresh Java object is built with
 * its no-argument constructor, and every field is copied from the native struct. Pending Java
 * exceptions are turned into C++ exceptions through CheckPendingException, and each public entry
 * point runs its JNI work through JNINativeFrame.
 */
#include "KEX_JNIUtils.h"

#include "JNIArray.h"
#include "JNIException.h"
#include "KEX_JNICommon.h"

using namespace zembrix_jni;

namespace zembrix_kex_jni {

// Definitions of the three registries declared in the header, one for each retainable native type
// that Java can hold through this module.
NeverDestroyed<RetainablesManager<CDecodedBarcodesResult>> g_detectedBarcodesResultManager;
NeverDestroyed<RetainablesManager<CRegionObjectElement>> g_regionObjectElementManager;
NeverDestroyed<RetainablesManager<CIntermediateResultUnit>> g_intermediateResultUnitManager;

namespace {

using zembrix::kex::CAztecDetails;
using zembrix::kex::CDataMatrixDetails;
using zembrix::kex::COneDCodeDetails;
using zembrix::kex::CPDF417Details;
using zembrix::kex::CQRCodeDetails;

// A new Java wrapper made through the table's "(J)V" constructor with the native address.
template <typename Table>
jobject Wrap(JNIEnv* env, const void* pointer) {
    // A null native pointer returns a null Java reference without any JNI call, so callers can
    // pass optional native objects straight through.
    if (pointer == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // PointerToHandle turns the address into the jlong that the constructor expects;
        // HandleToPointer in ReadInstance reverses it, so the pair must stay matched.
        jobject wrapper = env->NewObject(Table::clazz, Table::ctor_J, PointerToHandle(pointer));
        // A constructor that threw in Java surfaces here as a C++ exception instead of returning a
        // wrapper that may be null.
        CheckPendingException(env);
        return wrapper;
    });
}

// The address in a value object's mInstance; a null object raises the null-pointer exception.
template <typename Table, typename T>
T* ReadInstance(JNIEnv* env, jobject object, const char* name) {
    return JNINativeFrame(env, [&] {
        // The null check must come before GetLongField, because JNI field access on a null object
        // is not allowed.
        CheckNull(object, name);
        return HandleToPointer<T>(env->GetLongField(object, Table::mInstance));
    });
}

// --- format details: a new Java object of the class's "()V" constructor, filled field by field ---

// A new Java array holding a copy of the native buffer; a null buffer or a count below 1 gives an
// empty array.
template <typename JArray, typename T>
void SetArrayField(JNIEnv* env, jobject object, jfieldID field, const T* values, int count) {
    // For example, a count of 0 or -1, or a null buffer, gives a length-0 array; a count of 2 with
    // a non-null buffer copies two elements.
    const std::size_t length = values != nullptr && count > 0 ? static_cast<std::size_t>(count) : 0;
    JArray array = MakeJArrayFromCArray<JArray>(env, Span<const T>(values, length), nullptr);
    CheckPendingException(env);
    LocalRef<> held(env, array);
    env->SetObjectField(object, field, held.get());
    CheckPendingException(env);
}

template <typename Table>
jobject NewDetails(JNIEnv* env) {
    // NewObject can fail with a pending exception, which the next line rethrows, or return null
    // without one, which the check after it covers.
    jobject object = env->NewObject(Table::clazz, Table::ctor);
    CheckPendingException(env);
    if (object == nullptr) throw JNIEnvException();
    return object;
}

// The three byte arrays use their stored lengths, but each pattern range is read as exactly two
// floats, so a non-null range buffer must hold at least two values.
jobject MakeOneD(JNIEnv* env, const COneDCodeDetails& details) {
    using T = JNIID_OneDCodeDetails;
    LocalRef<> made(env, NewDetails<T>(env));
    SetArrayField<jbyteArray>(env, made.get(), T::startCharsBytes, details.startCharsBytes,
                              details.startCharsBytesLength);
    SetArrayField<jbyteArray>(env, made.get(), T::stopCharsBytes, details.stopCharsBytes,
                              details.stopCharsBytesLength);
    SetArrayField<jbyteArray>(env, made.get(), T::checkDigitBytes, details.checkDigitBytes,
                              details.checkDigitBytesLength);
    SetArrayField<jfloatArray>(env, made.get(), T::startPatternRange, details.startPatternRange, 2);
    SetArrayField<jfloatArray>(env, made.get(), T::middlePatternRange, details.middlePatternRange, 2);
    SetArrayField<jfloatArray>(env, made.get(), T::endPatternRange, details.endPatternRange, 2);
    // take hands the local reference to the caller, so the object is returned instead of being
    // released with made.
    return made.take();
}

jobject MakeQR(JNIEnv* env, const CQRCodeDetails& details) {
    using T = JNIID_QRCodeDetails;
    LocalRef<> made(env, NewDetails<T>(env));
    // Scalar fields are copied as-is, with no range checks on the native values.
    env->SetIntField(made.get(), T::rows, details.rows);
    env->SetIntField(made.get(), T::columns, details.columns);
    env->SetIntField(made.get(), T::errorCorrectionLevel, details.errorCorrectionLevel);
    env->SetIntField(made.get(), T::version, details.version);
    env->SetIntField(made.get(), T::model, details.model);
    env->SetIntField(made.get(), T::mode, details.mode);
    env->SetIntField(made.get(), T::page, details.page);
    env->SetIntField(made.get(), T::totalPage, details.totalPage);
    // parityData is narrowed to jbyte, so a native value of 200 reads as -56 in Java.
    env->SetByteField(made.get(), T::parityData, static_cast<jbyte>(details.parityData));
    env->SetIntField(made.get(), T::dataMaskPattern, details.dataMaskPattern);
    // codewordsCount bounds the copy; a null codewords buffer gives an empty Java array.
    SetArrayField<jbyteArray>(env, made.get(), T::codewords, details.codewords, details.codewordsCount);
    return made.take();
}

jobject MakePDF417(JNIEnv* env, const CPDF417Details& details) {
    using T = JNIID_PDF417Details;
    LocalRef<> made(env, NewDetails<T>(env));
    env->SetIntField(made.get(), T::rows, details.rows);
    env->SetIntField(made.get(), T::columns, details.columns);
    env->SetIntField(made.get(), T::errorCorrectionLevel, details.errorCorrectionLevel);
    // The row-indicator flags are stored in Java int fields, not boolean fields.
    env->SetIntField(made.get(), T::hasLeftRowIndicator, details.hasLeftRowIndicator);
    env->SetIntField(made.get(), T::hasRightRowIndicator, details.hasRightRowIndicator);
    // Unsigned codewords keep their bits: values above 2^31 - 1 read as negative in Java.
    SetArrayField<jintArray>(env, made.get(), T::codewords, details.codewords, details.codewordsCount);
    return made.take();
}

jobject MakeDataMatrix(JNIEnv* env, const CDataMatrixDetails& details) {
    using T = JNIID_DataMatrixDetails;
    // DataMatrix and Aztec details carry only scalar fields, so no array handling is needed.
    LocalRef<> made(env, NewDetails<T>(env));
    env->SetIntField(made.get(), T::rows, details.rows);
    env->SetIntField(made.get(), T::columns, details.columns);
    env->SetIntField(made.get(), T::dataRegionRows, details.dataRegionRows);
    env->SetIntField(made.get(), T::dataRegionColumns, details.dataRegionColumns);
    env->SetIntField(made.get(), T::dataRegionNumber, details.dataRegionNumber);
    return made.take();
}

jobject MakeAztec(JNIEnv* env, const CAztecDetails& details) {
    using T = JNIID_AztecDetails;
    LocalRef<> made(env, NewDetails<T>(env));
    env->SetIntField(made.get(), T::rows, details.rows);
    env->SetIntField(made.get(), T::columns, details.columns);
    env->SetIntField(made.get(), T::layerNumber, details.layerNumber);
    return made.take();
}

} // namespace

// The seven wrapper builders: the Java object borrows the native one.

extern "C" jobject MakeJLocalizedBarcodeElementImpl(JNIEnv* env, const CLocalizedBarcodeElement* element) {
    // Each builder passes its pointer to Wrap unchanged, so a null native object gives a null Java
    // reference.
    return Wrap<JNIID_LocalizedBarcodeElement>(env, element);
}

extern "C" jobject MakeJExtendedBarcodeResultImpl(JNIEnv* env, const CExtendedBarcodeResult* result) {
    return Wrap<JNIID_ExtendedBarcodeResult>(env, result);
}

extern "C" jobject MakeJCandidateBarcodeZoneImpl(JNIEnv* env, const CCandidateBarcodeZone* zone) {
    return Wrap<JNIID_CandidateBarcodeZone>(env, zone);
}

extern "C" jobject MakeJDeformationResistedBarcodeImpl(JNIEnv* env, CDeformationResistedBarcode* barcode) {
    return Wrap<JNIID_DeformationResistedBarcode>(env, barcode);
}

extern "C" jobject MakeJDecodedBarcodeElementImpl(JNIEnv* env, const CDecodedBarcodeElement* element) {
    return Wrap<JNIID_DecodedBarcodeElement>(env, element);
}

extern "C" jobject MakeJBarcodeResultItemImpl(JNIEnv* env, const CBarcodeResultItem* item) {
    return Wrap<JNIID_BarcodeResultItem>(env, item);
}

extern "C" jobject MakeJDecodedBarcodesResultImpl(JNIEnv* env, const CDecodedBarcodesResult* result) {
    return Wrap<JNIID_DecodedBarcodesResult>(env, result);
}

// Returns the address stored in the wrapper's mInstance; the string is the argument name reported
// when jZone is null.
extern "C" CCandidateBarcodeZone* GetCCandidateBarcodeZoneImpl(JNIEnv* env, jobject jZone) {
    return ReadInstance<JNIID_CandidateBarcodeZone, CCandidateBarcodeZone>(env, jZone, "jCandidateBarcodeZone");
}

// Same read as the zone getter; the result is non-const because the declared return type is
// non-const.
extern "C" CDeformationResistedBarcode* GetCDeformationResistedBarcodeImpl(JNIEnv* env, jobject jBarcode) {
    return ReadInstance<JNIID_DeformationResistedBarcode, CDeformationResistedBarcode>(env, jBarcode,
                                                                                       "jDeformationResistedBarcode");
}

// The unit-type dispatch of the barcode module's six unit types; the Java unit borrows the native
// one (its constructor takes a reference of its own). Any other type gives null.
extern "C" jobject MakeJIntermediateResultUnitKEXImpl(JNIEnv* env, const CIntermediateResultUnit* unit) {
    // Checked before GetType, which would otherwise be called on a null unit.
    if (unit == nullptr) return nullptr;
    namespace types = zembrix::intermediate_results;
    // For example, an IRUT_LOCALIZED_BARCODES unit becomes a LocalizedBarcodesUnit wrapper that
    // carries the same native address.
    switch (unit->GetType()) {
    case types::IRUT_CANDIDATE_BARCODE_ZONES: return Wrap<JNIID_CandidateBarcodeZonesUnit>(env, unit);
    case types::IRUT_LOCALIZED_BARCODES: return Wrap<JNIID_LocalizedBarcodesUnit>(env, unit);
    case types::IRUT_SCALED_BARCODE_IMAGE: return Wrap<JNIID_ScaledBarcodeImageUnit>(env, unit);
    case types::IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE:
        return Wrap<JNIID_DeformationResistedBarcodeImageUnit>(env, unit);
    case types::IRUT_COMPLEMENTED_BARCODE_IMAGE: return Wrap<JNIID_ComplementedBarcodeImageUnit>(env, unit);
    case types::IRUT_DECODED_BARCODES: return Wrap<JNIID_DecodedBarcodesUnit>(env, unit);
    default: return nullptr;
    }
}

// The details class is told by run-time type, in this order; details of another class give null.
extern "C" jobject MakeJBarcodeDetailsImpl(JNIEnv* env, const CBarcodeDetails* details) {
    return JNINativeFrame(env, [&]() -> jobject {
        // dynamic_cast of a null details pointer yields null for every class, so null input falls
        // through to the final null return. If one details class derives from another, the first
        // matching cast wins.
        if (const auto* oneD = dynamic_cast<const COneDCodeDetails*>(details)) return MakeOneD(env, *oneD);
        if (const auto* qr = dynamic_cast<const CQRCodeDetails*>(details)) return MakeQR(env, *qr);
        if (const auto* pdf417 = dynamic_cast<const CPDF417Details*>(details)) return MakePDF417(env, *pdf417);
        if (const auto* dataMatrix = dynamic_cast<const CDataMatrixDetails*>(details)) {
            return MakeDataMatrix(env, *dataMatrix);
        }
        if (const auto* aztec = dynamic_cast<const CAztecDetails*>(details)) return MakeAztec(env, *aztec);
        // The outer JNINativeFrame covers the Java object creation done in each Make function.
        return nullptr;
    });
}

} // namespace zembrix_kex_jni
