// Natives of IntermediateResultUnit and IntermediateResult, and the core table's entries for units,
// results and extra info, with the unit-type dispatch.
#include <memory>
#include <string>
#include <utility>

#include "com_zembrix_core_intermediate_results_IntermediateResult.h"
#include "com_zembrix_core_intermediate_results_IntermediateResultUnit.h"

#include "HYX_JNICommon.h"
#include "HYX_JNIImageShare.h"
#include "HYX_JNIIntermediateResults.h"
#include "HYX_JNIUtils.h"
#include "JNIString.h"
#include "JNIText.h"
#include "KEX_JNIShares.h"
#include "NIO_JNIShares.h"
#include "SUH_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;
using zembrix::intermediate_results::TransformMatrixType;

namespace {

// Vets a unit handle through CheckHandle, reporting a bad one under the name nativeResultUnit;
// Result below does the same for results under nativeResult.
CIntermediateResultUnit* Unit(jlong handle) { return CheckHandle<CIntermediateResultUnit>(handle, "nativeResultUnit"); }

CIntermediateResult* Result(jlong handle) { return CheckHandle<CIntermediateResult>(handle, "nativeResult"); }

// Creates an instance of Table's Java class with its ctor_J constructor, passing the unit's
// address as the handle; a constructor that throws is raised by CheckPendingException instead of
// returning the null that NewObject then gives.
template <typename Table>
jobject NewUnit(JNIEnv* env, const CIntermediateResultUnit* unit) {
    jobject made = env->NewObject(Table::clazz, Table::ctor_J, PointerToHandle(unit));
    CheckPendingException(env);
    return made;
}

// Picks the Java class for a unit by its type: the core's own types get their class here, while
// other types go to the KEX, SUH and NIO modules' makers. Example: type 0x40 makes a
// BinaryImageUnit here, 0x8000 goes to MakeJIntermediateResultUnitKEX, and 0x8000000, though it
// lies among SUH and NIO values, is made here as a ShortLinesUnit.
jobject DispatchUnit(JNIEnv* env, const CIntermediateResultUnit* unit) {
    switch (unit->GetType()) {
    case 0: return NewUnit<JNIID_IntermediateResultUnit>(env, unit);
    case 0x1: return NewUnit<JNIID_ColourImageUnit>(env, unit);
    case 0x2: return NewUnit<JNIID_ScaledColourImageUnit>(env, unit);
    case 0x4: return NewUnit<JNIID_GrayscaleImageUnit>(env, unit);
    case 0x8: return NewUnit<JNIID_TransformedGrayscaleImageUnit>(env, unit);
    case 0x10: return NewUnit<JNIID_EnhancedGrayscaleImageUnit>(env, unit);
    case 0x20: return NewUnit<JNIID_PredetectedRegionsUnit>(env, unit);
    case 0x40: return NewUnit<JNIID_BinaryImageUnit>(env, unit);
    case 0x80: return NewUnit<JNIID_TextureDetectionResultUnit>(env, unit);
    case 0x100: return NewUnit<JNIID_TextureRemovedGrayscaleImageUnit>(env, unit);
    case 0x200: return NewUnit<JNIID_TextureRemovedBinaryImageUnit>(env, unit);
    case 0x400: return NewUnit<JNIID_ContoursUnit>(env, unit);
    case 0x800: return NewUnit<JNIID_LineSegmentsUnit>(env, unit);
    case 0x1000: return NewUnit<JNIID_TextZonesUnit>(env, unit);
    case 0x2000: return NewUnit<JNIID_TextRemovedBinaryImageUnit>(env, unit);
    // The six values from 0x4000 to 0x80000 all belong to the KEX module.
    case 0x4000:
    case 0x8000:
    case 0x10000:
    case 0x20000:
    case 0x40000:
    case 0x80000: return zembrix_kex_jni::MakeJIntermediateResultUnitKEX(env, unit);
    // The SUH values are not one run: 0x1000000, 0x2000000 and 0x10000000 in between go to NIO.
    case 0x100000:
    case 0x200000:
    case 0x400000:
    case 0x800000:
    case 0x4000000:
    case 0x20000000:
    case 0x40000000: return zembrix_suh_jni::MakeJIntermediateResultUnitSUH(env, unit);
    case 0x1000000:
    case 0x2000000:
    case 0x10000000: return zembrix_nio_jni::MakeJIntermediateResultUnitNIO(env, unit);
    case 0x8000000: return NewUnit<JNIID_ShortLinesUnit>(env, unit);
    // A type none of the cases knows yields a null Java object with no exception raised.
    default: return nullptr;
    }
}

// An owning copy of a Java extra info: the SDK's struct pointing at texts of its own.
struct WrappedData {
    // info's two text pointers point into the strings below, so the strings must outlive info;
    // keeping all three in one heap object ties their lifetimes.
    IntermediateResultExtraInfo info{};
    std::string targetROIDefName;
    std::string taskName;
};

// Null stays null.
const char* CopyText(JNIEnv* env, jobject object, jfieldID field, const char* name, std::string& target) {
    // Reads a string field of object; when the field holds null it returns null and leaves target
    // as it was, else it copies the text into target and returns target's buffer, valid until
    // target changes or dies.
    LocalRef<> text(env, env->GetObjectField(object, field));
    // GetObjectField can leave an exception pending; checking before the null test keeps a failed
    // read from passing as a null field.
    CheckPendingException(env);
    if (text.get() == nullptr) return nullptr;
    // The UTF view of the Java string ends with this call, so its bytes are copied into target,
    // whose buffer backs the pointer returned.
    JNIUTFString utf8 = MakeInplaceJNIUTFString(env, static_cast<jstring>(text.get()), name);
    target.assign(utf8.data(), utf8.size());
    return target.c_str();
}

// Makes a native extra info from a Java one: the texts, the section flag and the section type are
// read into a heap WrappedData, and the returned pointer holds the address of its info member.
RetainedPtr<IntermediateResultExtraInfo> CopyExtraInfo(JNIEnv* env, jobject jInfo) {
    // The wrapper stays at one heap address and is never moved, so the c_str pointers stored into
    // info stay valid.
    auto wrapped = std::make_unique<WrappedData>();
    wrapped->info.targetROIDefName =
        CopyText(env, jInfo, JNIID_IntermediateResultExtraInfo::targetROIDefName, "targetROIDefName",
                 wrapped->targetROIDefName);
    wrapped->info.taskName =
        CopyText(env, jInfo, JNIID_IntermediateResultExtraInfo::taskName, "taskName", wrapped->taskName);
    // The jboolean is compared against JNI_FALSE, so any nonzero value counts as true.
    wrapped->info.isSectionLevelResult =
        env->GetBooleanField(jInfo, JNIID_IntermediateResultExtraInfo::isSectionLevelResult) != JNI_FALSE;
    wrapped->info.sectionType = env->GetIntField(jInfo, JNIID_IntermediateResultExtraInfo::sectionType);
    IntermediateResultExtraInfo* info = &wrapped->info;
    // The deleter ignores the pointer it is given and deletes the whole wrapper, so freeing the
    // info also frees the two strings it points into.
    RetainedPtr<IntermediateResultExtraInfo>::deleter_type deleter = [held = wrapped.get()](IntermediateResultExtraInfo*) {
        delete held;
    };
    // Ownership passes from the unique_ptr only now, after the reads above; if any of them throws,
    // the unique_ptr still frees the wrapper.
    wrapped.release();
    return RetainedPtr<IntermediateResultExtraInfo>(info, std::move(deleter));
}

// Sets a String field of object to a new Java string made from text; the LocalRef drops the local
// reference once the field holds the value.
void SetJString(JNIEnv* env, jobject object, jfieldID field, const char* text) {
    LocalRef<> value(env, NewJavaString(env, text));
    CheckPendingException(env);
    env->SetObjectField(object, field, value.get());
}

// Zeroes a handle field under the object's monitor, so that a Java call holding it finishes first.
void DetachField(JNIEnv* env, jobject object, jfieldID field) {
    JavaMonitor held(env, object);
    env->SetLongField(object, field, 0);
}

} // namespace

// --- IntermediateResultUnit ---

JNIEXPORT jstring JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetHashId(
    JNIEnv* env, jclass, jlong handle) {
    // The unit's text getters return new Java strings made from the SDK's texts.
    return JNINativeFrame(env, [&] { return NewJavaString(env, Unit(handle)->GetHashId()); });
}

JNIEXPORT jstring JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetOriginalImageHashId(JNIEnv* env, jclass,
                                                                                               jlong handle) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Unit(handle)->GetOriginalImageHashId()); });
}

JNIEXPORT jobject JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetOriginalImageTag(JNIEnv* env, jclass,
                                                                                            jlong handle) {
    return JNINativeFrame(env, [&] { return MakeJImageTag(env, Unit(handle)->GetOriginalImageTag(), false); });
}

JNIEXPORT jdoubleArray JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetTransformMatrix(JNIEnv* env, jclass,
                                                                                           jlong handle,
                                                                                           jint matrixType) {
    // The jint matrixType is cast to TransformMatrixType as given; the nine doubles start at zero
    // and receive the 3x3 matrix the unit reports.
    return JNINativeFrame(env, [&] {
        double matrix[9] = {};
        Unit(handle)->GetTransformMatrix(static_cast<TransformMatrixType>(matrixType), matrix);
        return MakeJArrayFromCArray<jdoubleArray>(env, matrix, nullptr);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeSetTransformMatrix(
    JNIEnv* env, jclass, jlong handle, jint matrixType, jdoubleArray matrix) {
    // The unit is vetted before the array, and the view asks for nine elements, the size of the
    // matrix the getter above returns.
    JNINativeFrame(env, [&] {
        CIntermediateResultUnit* unit = Unit(handle);
        CheckNull(matrix, "matrix");
        auto values = MakeSimpleUniqueArrayViewFromJArray(env, matrix, JNI_FALSE, 9);
        unit->SetTransformMatrix(static_cast<TransformMatrixType>(matrixType), values.data());
    });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetType(JNIEnv* env,
                                                                                                        jclass,
                                                                                                        jlong handle) {
    // The unit type is returned as jlong; the values DispatchUnit handles reach up to 0x40000000.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Unit(handle)->GetType()); });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeClone(JNIEnv* env,
                                                                                                      jclass,
                                                                                                      jlong handle) {
    // Clone and Retain return handles from g_intermediateResultUnitManager, which nativeRelease
    // gives back and nativeModuleRelease clears.
    return JNINativeFrame(env, [&] { return PointerToHandle(g_intermediateResultUnitManager->Clone(Unit(handle))); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeSetHashId(
    JNIEnv* env, jclass, jlong handle, jstring hashId) {
    // The unit handle is vetted before the Java text is read; the UTF view lives only until the
    // lambda returns, so SetHashId gets a pointer valid for that call alone.
    JNINativeFrame(env, [&] {
        CIntermediateResultUnit* unit = Unit(handle);
        JNIUTFString text = MakeInplaceJNIUTFString(env, hashId, "hashId");
        unit->SetHashId(text.data());
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeSetOriginalImageHashId(JNIEnv* env, jclass,
                                                                                               jlong handle,
                                                                                               jstring hashId) {
    JNINativeFrame(env, [&] {
        CIntermediateResultUnit* unit = Unit(handle);
        JNIUTFString text = MakeInplaceJNIUTFString(env, hashId, "hashId");
        unit->SetOriginalImageHashId(text.data());
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeSetOriginalImageTag(JNIEnv* env, jclass,
                                                                                            jlong handle,
                                                                                            jobject jImageTag) {
    // Same order as ImageDataForNative's tag setter: unit, then null check, then conversion and a
    // pending-exception check before SetOriginalImageTag runs.
    JNINativeFrame(env, [&] {
        CIntermediateResultUnit* unit = Unit(handle);
        CheckNull(jImageTag, "jImageTag");
        RetainedPtr<CImageTag> tag = MakeCImageTag(env, jImageTag);
        CheckPendingException(env);
        unit->SetOriginalImageTag(tag.get());
    });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeRetain(JNIEnv* env,
                                                                                                       jclass,
                                                                                                       jlong handle) {
    return JNINativeFrame(env, [&] { return PointerToHandle(g_intermediateResultUnitManager->Retain(Unit(handle))); });
}

namespace {

// The image that a unit of the core's image types holds; null for other units, also for one that
// answers an image type without being of its class.
template <typename Typed>
const CImageData* UnitImage(const CIntermediateResultUnit* unit) {
    const auto* typed = dynamic_cast<const Typed*>(unit);
    return typed != nullptr ? typed->GetImageData() : nullptr;
}

} // namespace

JNIEXPORT jlongArray JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetNativeImages(JNIEnv* env, jclass,
                                                                                       jlong handle) {
    // Only the nine image unit types listed have an image here; any other type, such as contours
    // or predetected regions, leaves image null. Example: an IRUT_BINARY_IMAGE unit that is a
    // CBinaryImageUnit yields its image data.
    return JNINativeFrame(env, [&] {
        using namespace zembrix::intermediate_results;
        const CIntermediateResultUnit* unit = Unit(handle);
        const CImageData* image = nullptr;
        switch (unit->GetType()) {
        case IRUT_COLOUR_IMAGE: image = UnitImage<CColourImageUnit>(unit); break;
        case IRUT_SCALED_COLOUR_IMAGE: image = UnitImage<CScaledColourImageUnit>(unit); break;
        case IRUT_GRAYSCALE_IMAGE: image = UnitImage<CGrayscaleImageUnit>(unit); break;
        case IRUT_TRANSFORMED_GRAYSCALE_IMAGE: image = UnitImage<CTransformedGrayscaleImageUnit>(unit); break;
        case IRUT_ENHANCED_GRAYSCALE_IMAGE: image = UnitImage<CEnhancedGrayscaleImageUnit>(unit); break;
        case IRUT_BINARY_IMAGE: image = UnitImage<CBinaryImageUnit>(unit); break;
        case IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE: image = UnitImage<CTextureRemovedGrayscaleImageUnit>(unit); break;
        case IRUT_TEXTURE_REMOVED_BINARY_IMAGE: image = UnitImage<CTextureRemovedBinaryImageUnit>(unit); break;
        case IRUT_TEXT_REMOVED_BINARY_IMAGE: image = UnitImage<CTextRemovedBinaryImageUnit>(unit); break;
        default: break;
        }
        // MakeJImagePixels is called even when image is null, so each unit type gets an answer
        // from it.
        return MakeJImagePixels(env, {image});
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeRelease(JNIEnv* env,
                                                                                                       jclass,
                                                                                                       jlong handle) {
    JNINativeFrame(env, [&] { g_intermediateResultUnitManager->Release(Unit(handle)); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeReplace(
    JNIEnv* env, jclass, jlong handle, jlong other) {
    // Both handles are vetted, the first as nativeResultUnit and the second as jOtherResultUnit;
    // Replace's error code becomes a CoreException through CheckErrorCode.
    JNINativeFrame(env, [&] {
        CIntermediateResultUnit* unit = Unit(handle);
        auto* otherUnit = CheckHandle<CIntermediateResultUnit>(other, "jOtherResultUnit");
        CheckErrorCode<JNIID_CoreException>(unit->Replace(otherUnit));
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetUsageCount(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Unit(handle)->GetUsageCount()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeSetUsageCount(
    JNIEnv* env, jclass, jlong handle, jint usageCount) {
    // The Java usage count is handed to the unit unchanged.
    JNINativeFrame(env, [&] { Unit(handle)->SetUsageCount(usageCount); });
}

// --- IntermediateResult ---

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_IntermediateResult_nativeGetCount(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Result(handle)->GetCount()); });
}

JNIEXPORT jobject JNICALL
Java_com_zembrix_core_intermediate_1results_IntermediateResult_nativeGetIntermediateResultUnit(JNIEnv* env, jclass,
                                                                                              jlong handle,
                                                                                              jint index) {
    return JNINativeFrame(env, [&] {
        CIntermediateResult* result = Result(handle);
        // CheckIndex vets index against the current count; the lambda gives it a way to read the
        // count again.
        CheckIndex(index, result->GetCount(), [result] { return result->GetCount(); });
        return MakeJIntermediateResultUnit(env, result->GetIntermediateResultUnit(index));
    });
}

// --- table entries ---

extern "C" jobject MakeJIntermediateResultUnitImpl(JNIEnv* env, const CIntermediateResultUnit* unit) {
    if (unit == nullptr) return nullptr;
    return JNINativeFrame(env, [&] { return DispatchUnit(env, unit); });
}

extern "C" CIntermediateResultUnit* GetCIntermediateResultUnitImpl(JNIEnv* env, jobject jUnit) {
    if (jUnit == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // Reads the address kept in the Java unit's nativeResultUnit field as it stands; after the
        // Detach entry below that field holds 0.
        const jlong address = env->GetLongField(jUnit, JNIID_IntermediateResultUnit::nativeResultUnit);
        return HandleToPointer<CIntermediateResultUnit>(address);
    });
}

extern "C" void DetachCIntermediateResultUnitImpl(JNIEnv* env, jobject jUnit) {
    if (jUnit == nullptr) return;
    // Zeroes the Java unit's handle field so later reads through it find 0 instead of the native
    // unit.
    JNINativeFrame(env, [&] { env->SetLongField(jUnit, JNIID_IntermediateResultUnit::nativeResultUnit, 0); });
}

extern "C" jobject MakeJIntermediateResultImpl(JNIEnv* env, const CIntermediateResult* result) {
    if (result == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // The Java result gets the native result's address through its ctor_J constructor, and a
        // throwing constructor is raised rather than returned as null.
        jobject made =
            env->NewObject(JNIID_IntermediateResult::clazz, JNIID_IntermediateResult::ctor_J, PointerToHandle(result));
        CheckPendingException(env);
        return made;
    });
}

extern "C" CIntermediateResult* GetCIntermediateResultImpl(JNIEnv* env, jobject jResult) {
    if (jResult == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        const jlong address = env->GetLongField(jResult, JNIID_IntermediateResult::nativeResult);
        return HandleToPointer<CIntermediateResult>(address);
    });
}

extern "C" void DetachCIntermediateResultImpl(JNIEnv* env, jobject jResult) {
    if (jResult == nullptr) return;
    // Unlike the unit entry, the result's field is zeroed under its monitor through DetachField.
    JNINativeFrame(env, [&] { DetachField(env, jResult, JNIID_IntermediateResult::nativeResult); });
}

extern "C" jobject MakeJIntermediateResultExtraInfoImpl(JNIEnv* env, const IntermediateResultExtraInfo* info) {
    if (info == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        using Table = JNIID_IntermediateResultExtraInfo;
        // The Java factory gets the native info's address, then its fields are set from the native
        // info; a null from the factory ends the call with null.
        LocalRef<> made(env, env->CallStaticObjectMethod(Table::clazz, Table::createFromIntermediateResultExtraInfo,
                                                         PointerToHandle(info)));
        CheckPendingException(env);
        if (made.get() == nullptr) return nullptr;
        SetJString(env, made.get(), Table::targetROIDefName, info->targetROIDefName);
        SetJString(env, made.get(), Table::taskName, info->taskName);
        // Only the lowest bit of the flag's first byte decides the Java boolean: a byte of 1 or 3
        // gives true, 0 or 2 gives false.
        const bool sectionLevel = (*reinterpret_cast<const unsigned char*>(&info->isSectionLevelResult) & 1u) != 0;
        env->SetBooleanField(made.get(), Table::isSectionLevelResult, sectionLevel ? JNI_TRUE : JNI_FALSE);
        env->SetIntField(made.get(), Table::sectionType, info->sectionType);
        // take hands the local reference to the caller instead of letting LocalRef delete it on
        // return.
        return made.take();
    });
}

extern "C" RetainedPtr_IntermediateResultExtraInfo MakeCIntermediateResultExtraInfoImpl(JNIEnv* env, jobject jInfo) {
    // A null Java info gives an empty pointer; any other gets an owning copy from CopyExtraInfo
    // that frees its texts with it.
    if (jInfo == nullptr) return RetainedPtr_IntermediateResultExtraInfo();
    return JNINativeFrame(env, [&] { return RetainedPtr_IntermediateResultExtraInfo(CopyExtraInfo(env, jInfo)); });
}

extern "C" SharedPtr_IntermediateResultExtraInfo_Const GetCIntermediateResultExtraInfoFromNativeImpl(JNIEnv* env,
                                                                                                   jobject jInfo) {
    if (jInfo == nullptr) return SharedPtr_IntermediateResultExtraInfo_Const();
    // Prefers the native info the Java object already holds: a nonzero address from
    // getNativeInfoFromIntermediateResultExtraInfo is retained and shared, and only an address of
    // 0 makes a fresh copy of the Java fields.
    return JNINativeFrame(env, [&] {
        using Table = JNIID_IntermediateResultExtraInfo;
        const jlong address =
            env->CallStaticLongMethod(Table::clazz, Table::getNativeInfoFromIntermediateResultExtraInfo, jInfo);
        CheckPendingException(env);
        if (address != 0) {
            const auto* lent = HandleToPointer<const IntermediateResultExtraInfo>(address);
            return SharedPtr_IntermediateResultExtraInfo_Const(
                SharedPtr<const IntermediateResultExtraInfo>(RetainExistPtr(lent)));
        }
        return SharedPtr_IntermediateResultExtraInfo_Const(
            SharedPtr<const IntermediateResultExtraInfo>(RetainedPtr<const IntermediateResultExtraInfo>(CopyExtraInfo(env, jInfo))));
    });
}

extern "C" void DetachCIntermediateResultExtraInfoImpl(JNIEnv* env, jobject jInfo) {
    if (jInfo == nullptr) return;
    JNINativeFrame(env, [&] {
        using Table = JNIID_IntermediateResultExtraInfo;
        // Passes 0 to the static setter as the Java info's native address; an exception the setter
        // raises is then raised here.
        env->CallStaticVoidMethod(Table::clazz, Table::setNativeInfoToIntermediateResultExtraInfo, jInfo, jlong{0});
        CheckPendingException(env);
    });
}
