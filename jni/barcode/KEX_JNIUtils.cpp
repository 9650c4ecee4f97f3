#include "KEX_JNIUtils.h"

#include <cstdint>

#include "JNIArray.h"
#include "JNIException.h"
#include "KEX_JNICommon.h"

using namespace zembrix_jni;

namespace zembrix_kex_jni {

RetainablesManager<CDecodedBarcodesResult> g_detectedBarcodesResultManager;
RetainablesManager<CRegionObjectElement> g_regionObjectElementManager;
RetainablesManager<CIntermediateResultUnit> g_intermediateResultUnitManager;

namespace {

using zembrix::kex::CAztecDetails;
using zembrix::kex::CDataMatrixDetails;
using zembrix::kex::COneDCodeDetails;
using zembrix::kex::CPDF417Details;
using zembrix::kex::CQRCodeDetails;

jlong AddressOf(const void* pointer) { return static_cast<jlong>(reinterpret_cast<std::intptr_t>(pointer)); }

// A new Java wrapper made through the table's "(J)V" constructor with the native address.
template <typename Table>
jobject Wrap(JNIEnv* env, const void* pointer) {
    if (pointer == nullptr) return nullptr;
    try {
        jobject wrapper = env->NewObject(Table::clazz, Table::ctor_J, AddressOf(pointer));
        CheckPendingException(env);
        return wrapper;
    } catch (const JNIException& e) {
        e.throw_env_exception(env);
        return nullptr;
    }
}

// The address in a value object's mInstance; a null object raises the null-pointer exception.
template <typename Table, typename T>
T* ReadInstance(JNIEnv* env, jobject object, const char* name) {
    try {
        CheckNullObject(object, name);
        const jlong address = env->GetLongField(object, Table::mInstance);
        return reinterpret_cast<T*>(static_cast<std::intptr_t>(address));
    } catch (const JNIException& e) {
        e.throw_env_exception(env);
        return nullptr;
    }
}

// --- format details: a new Java object of the class's "()V" constructor, filled field by field ---

// A new Java array holding a copy of the native buffer; a null buffer or a count below 1 gives an
// empty array.
template <typename JArray, typename T>
void SetArrayField(JNIEnv* env, jobject object, jfieldID field, const T* values, int count) {
    const std::size_t length = values != nullptr && count > 0 ? static_cast<std::size_t>(count) : 0;
    JArray array = MakeJArrayFromCArray<JArray>(env, Span<const T>(values, length), nullptr);
    CheckPendingException(env);
    env->SetObjectField(object, field, array);
    env->DeleteLocalRef(array);
    CheckPendingException(env);
}

template <typename Table>
jobject NewDetails(JNIEnv* env) {
    jobject object = env->NewObject(Table::clazz, Table::ctor);
    CheckPendingException(env);
    if (object == nullptr) throw JNIEnvException();
    return object;
}

// Deletes the object under construction unless it is handed on.
struct Pending {
    JNIEnv* env;
    jobject object;
    ~Pending() {
        if (object != nullptr) env->DeleteLocalRef(object);
    }
    jobject Take() noexcept {
        jobject taken = object;
        object = nullptr;
        return taken;
    }
};

jobject MakeOneD(JNIEnv* env, const COneDCodeDetails& details) {
    using T = JNIID_OneDCodeDetails;
    Pending made{env, NewDetails<T>(env)};
    SetArrayField<jbyteArray>(env, made.object, T::startCharsBytes, details.startCharsBytes,
                              details.startCharsBytesLength);
    SetArrayField<jbyteArray>(env, made.object, T::stopCharsBytes, details.stopCharsBytes,
                              details.stopCharsBytesLength);
    SetArrayField<jbyteArray>(env, made.object, T::checkDigitBytes, details.checkDigitBytes,
                              details.checkDigitBytesLength);
    SetArrayField<jfloatArray>(env, made.object, T::startPatternRange, details.startPatternRange, 2);
    SetArrayField<jfloatArray>(env, made.object, T::middlePatternRange, details.middlePatternRange, 2);
    SetArrayField<jfloatArray>(env, made.object, T::endPatternRange, details.endPatternRange, 2);
    return made.Take();
}

jobject MakeQR(JNIEnv* env, const CQRCodeDetails& details) {
    using T = JNIID_QRCodeDetails;
    Pending made{env, NewDetails<T>(env)};
    env->SetIntField(made.object, T::rows, details.rows);
    env->SetIntField(made.object, T::columns, details.columns);
    env->SetIntField(made.object, T::errorCorrectionLevel, details.errorCorrectionLevel);
    env->SetIntField(made.object, T::version, details.version);
    env->SetIntField(made.object, T::model, details.model);
    env->SetIntField(made.object, T::mode, details.mode);
    env->SetIntField(made.object, T::page, details.page);
    env->SetIntField(made.object, T::totalPage, details.totalPage);
    env->SetByteField(made.object, T::parityData, static_cast<jbyte>(details.parityData));
    env->SetIntField(made.object, T::dataMaskPattern, details.dataMaskPattern);
    SetArrayField<jbyteArray>(env, made.object, T::codewords, details.codewords, details.codewordsCount);
    return made.Take();
}

jobject MakePDF417(JNIEnv* env, const CPDF417Details& details) {
    using T = JNIID_PDF417Details;
    Pending made{env, NewDetails<T>(env)};
    env->SetIntField(made.object, T::rows, details.rows);
    env->SetIntField(made.object, T::columns, details.columns);
    env->SetIntField(made.object, T::errorCorrectionLevel, details.errorCorrectionLevel);
    env->SetIntField(made.object, T::hasLeftRowIndicator, details.hasLeftRowIndicator);
    env->SetIntField(made.object, T::hasRightRowIndicator, details.hasRightRowIndicator);
    // Unsigned codewords keep their bits: values above 2^31 - 1 read as negative in Java.
    SetArrayField<jintArray>(env, made.object, T::codewords, details.codewords, details.codewordsCount);
    return made.Take();
}

jobject MakeDataMatrix(JNIEnv* env, const CDataMatrixDetails& details) {
    using T = JNIID_DataMatrixDetails;
    Pending made{env, NewDetails<T>(env)};
    env->SetIntField(made.object, T::rows, details.rows);
    env->SetIntField(made.object, T::columns, details.columns);
    env->SetIntField(made.object, T::dataRegionRows, details.dataRegionRows);
    env->SetIntField(made.object, T::dataRegionColumns, details.dataRegionColumns);
    env->SetIntField(made.object, T::dataRegionNumber, details.dataRegionNumber);
    return made.Take();
}

jobject MakeAztec(JNIEnv* env, const CAztecDetails& details) {
    using T = JNIID_AztecDetails;
    Pending made{env, NewDetails<T>(env)};
    env->SetIntField(made.object, T::rows, details.rows);
    env->SetIntField(made.object, T::columns, details.columns);
    env->SetIntField(made.object, T::layerNumber, details.layerNumber);
    return made.Take();
}

} // namespace

// The seven wrapper builders: the Java object borrows the native one.

extern "C" jobject MakeJLocalizedBarcodeElementImpl(JNIEnv* env, const CLocalizedBarcodeElement* element) {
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

extern "C" CCandidateBarcodeZone* GetCCandidateBarcodeZoneImpl(JNIEnv* env, jobject jZone) {
    return ReadInstance<JNIID_CandidateBarcodeZone, CCandidateBarcodeZone>(env, jZone, "jCandidateBarcodeZone");
}

extern "C" CDeformationResistedBarcode* GetCDeformationResistedBarcodeImpl(JNIEnv* env, jobject jBarcode) {
    return ReadInstance<JNIID_DeformationResistedBarcode, CDeformationResistedBarcode>(env, jBarcode,
                                                                                       "jDeformationResistedBarcode");
}

// The details class is told by run-time type, in this order; details of another class give null.
extern "C" jobject MakeJBarcodeDetailsImpl(JNIEnv* env, const CBarcodeDetails* details) {
    try {
        if (const auto* oneD = dynamic_cast<const COneDCodeDetails*>(details)) return MakeOneD(env, *oneD);
        if (const auto* qr = dynamic_cast<const CQRCodeDetails*>(details)) return MakeQR(env, *qr);
        if (const auto* pdf417 = dynamic_cast<const CPDF417Details*>(details)) return MakePDF417(env, *pdf417);
        if (const auto* dataMatrix = dynamic_cast<const CDataMatrixDetails*>(details)) {
            return MakeDataMatrix(env, *dataMatrix);
        }
        if (const auto* aztec = dynamic_cast<const CAztecDetails*>(details)) return MakeAztec(env, *aztec);
        return nullptr;
    } catch (const JNIException& e) {
        e.throw_env_exception(env);
        return nullptr;
    }
}

} // namespace zembrix_kex_jni
