// Natives of the barcode module's six units and of the two values they carry, CandidateBarcodeZone
// and DeformationResistedBarcode. Common unit properties, retain and release are the core's.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "com_zembrix_kex_intermediate_results_CandidateBarcodeZone.h"
#include "com_zembrix_kex_intermediate_results_CandidateBarcodeZonesUnit.h"
#include "com_zembrix_kex_intermediate_results_ComplementedBarcodeImageUnit.h"
#include "com_zembrix_kex_intermediate_results_DecodedBarcodesUnit.h"
#include "com_zembrix_kex_intermediate_results_DeformationResistedBarcode.h"
#include "com_zembrix_kex_intermediate_results_DeformationResistedBarcodeImageUnit.h"
#include "com_zembrix_kex_intermediate_results_LocalizedBarcodesUnit.h"
#include "com_zembrix_kex_intermediate_results_ScaledBarcodeImageUnit.h"

#include "HYX_JNIIntermediateResults.h"
#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIRegistry.h"
#include "KEX_JNICommon.h"
#include "KEX_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_kex_jni;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CQuadrilateral;
using zembrix::intermediate_results::CRegionObjectElement;
using zembrix::kex::BarcodeFormat;
using zembrix::kex::intermediate_results::CCandidateBarcodeZonesUnit;
using zembrix::kex::intermediate_results::CComplementedBarcodeImageUnit;
using zembrix::kex::intermediate_results::CDecodedBarcodesUnit;
using zembrix::kex::intermediate_results::CDeformationResistedBarcodeImageUnit;
using zembrix::kex::intermediate_results::CLocalizedBarcodesUnit;
using zembrix::kex::intermediate_results::CScaledBarcodeImageUnit;
using zembrix_hyx_jni::CheckListIndex;
using zembrix_hyx_jni::MatrixArgument;
using zembrix_hyx_jni::TypedUnit;

namespace {

CQuadrilateral ConvertLocation(JNIEnv* env, jobject jLocation) {
    // Callers test the jobject for null first; this helper only converts it and raises any
    // exception the conversion left pending.
    CQuadrilateral location = zembrix_hyx_jni::MakeCQuadrilateral(env, jLocation);
    CheckPendingException(env);
    return location;
}

// After the checks of the unit's own arguments: the zone's native value; a closed zone has none.
const CCandidateBarcodeZone* ConvertZone(JNIEnv* env, jobject jZone) {
    // A pending exception from the lookup is raised before the null test, so a failed lookup is
    // not reported as a closed zone.
    const CCandidateBarcodeZone* zone = GetCCandidateBarcodeZone(env, jZone);
    CheckPendingException(env);
    return CheckNull(zone, "jCandidateBarcodeZone");
}

// Elements of this module derive from the element base alone, so their address is the base's. The
// SDK tells the element's real kind from it and refuses another kind with a code.
template <typename T>
const T* ConvertElement(JNIEnv* env, jobject jElement) {
    CRegionObjectElement* element = zembrix_hyx_jni::GetCRegionObjectElement(env, jElement);
    CheckPendingException(env);
    // The double cast through a void pointer relies on the address equality described above, not
    // on a checked downcast from the base.
    return static_cast<const T*>(static_cast<const void*>(CheckNull(element, "element")));
}

const CDeformationResistedBarcode* ConvertBarcode(JNIEnv* env, jobject jBarcode) {
    // The lookup order matches ConvertZone: a pending exception first, then the null test.
    const CDeformationResistedBarcode* barcode = GetCDeformationResistedBarcode(env, jBarcode);
    CheckPendingException(env);
    return CheckNull(barcode, "jBarcode");
}

// --- images that deformation-resisted values own and Java shares ---

// A value gives its image back through ReleaseValueImage when it replaces it or goes. While Java
// images share it, the image waits for the last of them instead.
class ValueImageShares {
public:
    // operator[] creates a zeroed entry for an image seen for the first time, so the first Share
    // leaves its count at 1.
    void Share(const CImageData* image) {
        std::lock_guard<std::mutex> lock(mutex);
        ++entries[image].shares;
    }

    // This runs from a Java image's release path, which is why it is noexcept. Each call undoes
    // one Share.
    void Unshare(const CImageData* image) noexcept {
        bool released = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto entry = entries.find(image);
            // An image with no entry was never shared, so there is nothing to undo.
            if (entry == entries.end()) return;
            // While other shares remain, the image stays. For example, two shares then one Unshare
            // leave a count of 1 and no deletion.
            if (--entry->second.shares > 0) return;
            released = entry->second.released;
            // The entry is erased as soon as the count reaches zero, so a later Share of the same
            // address starts a fresh entry.
            entries.erase(entry);
        }
        // The delete happens after the lock is released, and only when the value has already given
        // the image up through Defer.
        if (released) delete image;
    }

    // True when the image is shared and so left to its last share.
    bool Defer(const CImageData* image) noexcept {
        std::lock_guard<std::mutex> lock(mutex);
        const auto entry = entries.find(image);
        // An image that is not shared gets false, and the caller deletes it at once.
        if (entry == entries.end()) return false;
        // Only the flag is set and the entry stays. The last Unshare then finds released set and
        // deletes the image.
        entry->second.released = true;
        return true;
    }

private:
    struct Entry {
        // shares counts the live Java images of this image; released records that the owning value
        // has let it go.
        std::size_t shares = 0;
        bool released = false;
    };

    std::mutex mutex;
    // Entries are keyed by image address and exist only while at least one share is live.
    std::unordered_map<const CImageData*, Entry> entries;
};

// One table serves the whole library. The image getter and ReleaseValueImage both consult it.
NeverDestroyed<ValueImageShares> g_valueImageShares;

// The release function of every image the bridge gives a value: images it made with plain new.
void ReleaseValueImage(CImageData* image) {
    // A null image is ignored. For example, when a value replaces an image no Java image shares,
    // Defer returns false and the image is deleted now. If two Java images share it, deletion
    // waits for the second Unshare.
    if (image != nullptr && !g_valueImageShares->Defer(image)) delete image;
}

using OwnedImage = std::unique_ptr<CImageData>;

// The image a value gets of a Java image: the call's own copy is taken over; an image that others
// share (a native-backed Java image) is copied.
OwnedImage TakeOrCloneImage(JNIEnv* env, jobject jImageData) {
    // The native image behind the Java image comes back as a counted pointer. Its count decides
    // below whether it can be taken over.
    SharedPtr<CImageData> shared = zembrix_hyx_jni::MakeCImageDataForNative(env, jImageData);
    CheckPendingException(env);
    // A null result is raised as a null-pointer exception naming jImageData.
    if (shared.get() == nullptr) throw NullPointerObjectException("jImageData");
    // A count of 1 means this call is the only holder, so its reference is extracted and the image
    // moves into the unique_ptr without a copy.
    if (shared.ref_count() == 1) return OwnedImage(shared.extract_retained().release());
    // When others share the image, it is cloned, so the value never owns memory that a Java image
    // still uses.
    RetainedPtr<CImageData> copy = zembrix_hyx_jni::CloneImageData(env, shared.get());
    CheckPendingException(env);
    return OwnedImage(copy.release());
}

// Zone and Barcode convert handles that Java objects own, with "instance" as the handle name.
CCandidateBarcodeZone* Zone(jlong instance) { return CheckHandle<CCandidateBarcodeZone>(instance, "instance"); }

CDeformationResistedBarcode* Barcode(jlong instance) {
    return CheckHandle<CDeformationResistedBarcode>(instance, "instance");
}

} // namespace

// --- CandidateBarcodeZonesUnit ---

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZonesUnit_nativeGetCount(
    JNIEnv* env, jclass, jlong handle) {
    // The unit is reached through TypedUnit for its kind, and the count is widened to jlong.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(TypedUnit<CCandidateBarcodeZonesUnit>(handle)->GetCount()); });
}

JNIEXPORT jobject JNICALL
Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZonesUnit_nativeGetCandidateBarcodeZone(JNIEnv* env,
                                                                                                   jclass,
                                                                                                   jlong handle,
                                                                                                   jint index) {
    return JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CCandidateBarcodeZonesUnit>(handle);
        // The index is checked before the zone is fetched, so an out-of-range index does not reach
        // the SDK's getter.
        CheckListIndex(unit, index);
        // The Java zone copies the temporary before its constructor returns.
        CCandidateBarcodeZone zone;
        // The SDK fills the local zone. A failing code raises before the zone reaches
        // MakeJCandidateBarcodeZone.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->GetCandidateBarcodeZone(index, &zone));
        return MakeJCandidateBarcodeZone(env, &zone);
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZonesUnit_nativeRemoveAllCandidateBarcodeZones(
    JNIEnv* env, jclass, jlong handle) {
    // All zones are removed without any SDK code to examine.
    JNINativeFrame(env, [&] { TypedUnit<CCandidateBarcodeZonesUnit>(handle)->RemoveAllCandidateBarcodeZones(); });
}

JNIEXPORT void JNICALL
Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZonesUnit_nativeRemoveCandidateBarcodeZone(
    JNIEnv* env, jclass, jlong handle, jint index) {
    JNINativeFrame(env, [&] {
        // The index goes straight to the SDK, whose returned code decides whether the call raises.
        CheckErrorCode<JNIID_BarcodeReaderException>(
            TypedUnit<CCandidateBarcodeZonesUnit>(handle)->RemoveCandidateBarcodeZone(index));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZonesUnit_nativeAddCandidateBarcodeZone(
    JNIEnv* env, jclass, jlong handle, jobject jZone, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CCandidateBarcodeZonesUnit>(handle);
        // toOriginal carries the optional transform built from the Java array and its flag. It is
        // built before the zone is converted.
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CCandidateBarcodeZone* zone = ConvertZone(env, jZone);
        // The zone is dereferenced only after ConvertZone has proven it non-null.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->AddCandidateBarcodeZone(*zone, toOriginal.get()));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZonesUnit_nativeSetCandidateBarcodeZone(
    JNIEnv* env, jclass, jlong handle, jint index, jobject jZone, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CCandidateBarcodeZonesUnit>(handle);
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CCandidateBarcodeZone* zone = ConvertZone(env, jZone);
        // The same order as add: unit, matrix, zone, then the SDK's code for the index and zone.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->SetCandidateBarcodeZone(index, *zone, toOriginal.get()));
    });
}

// --- LocalizedBarcodesUnit ---

JNIEXPORT jint JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodesUnit_nativeGetCount(
    JNIEnv* env, jclass, jlong handle) {
    // The count is narrowed to jint here.
    return JNINativeFrame(env, [&] { return static_cast<jint>(TypedUnit<CLocalizedBarcodesUnit>(handle)->GetCount()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodesUnit_nativeGetLocalizedBarcode(
    JNIEnv* env, jclass, jlong handle, jint index) {
    return JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CLocalizedBarcodesUnit>(handle);
        CheckListIndex(unit, index);
        // The element pointer the unit returns for the checked index is wrapped for Java.
        return MakeJLocalizedBarcodeElement(env, unit->GetLocalizedBarcode(index));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodesUnit_nativeRemoveAllLocalizedBarcodes(JNIEnv* env, jclass,
                                                                                                 jlong handle) {
    // All localized barcodes are removed in a single call.
    JNINativeFrame(env, [&] { TypedUnit<CLocalizedBarcodesUnit>(handle)->RemoveAllLocalizedBarcodes(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodesUnit_nativeRemoveLocalizedBarcode(
    JNIEnv* env, jclass, jlong handle, jint index) {
    JNINativeFrame(env, [&] {
        // As with zones, the SDK's code decides whether an index is accepted.
        CheckErrorCode<JNIID_BarcodeReaderException>(
            TypedUnit<CLocalizedBarcodesUnit>(handle)->RemoveLocalizedBarcode(index));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodesUnit_nativeAddLocalizedBarcode(
    JNIEnv* env, jclass, jlong handle, jobject jElement, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CLocalizedBarcodesUnit>(handle);
        // A null element is reported before the matrix is built or the element is converted.
        CheckNull(jElement, "element");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const auto* element = ConvertElement<CLocalizedBarcodeElement>(env, jElement);
        // The unit receives the element pointer and the optional matrix. A refusal, including an
        // element of the wrong kind, comes back as a code that raises.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->AddLocalizedBarcode(element, toOriginal.get()));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_LocalizedBarcodesUnit_nativeSetLocalizedBarcode(
    JNIEnv* env, jclass, jlong handle, jint index, jobject jElement, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CLocalizedBarcodesUnit>(handle);
        CheckNull(jElement, "element");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const auto* element = ConvertElement<CLocalizedBarcodeElement>(env, jElement);
        // The set path follows the add path, with the index passed through to the SDK.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->SetLocalizedBarcode(index, element, toOriginal.get()));
    });
}

// --- DecodedBarcodesUnit ---

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodesUnit_nativeGetCount(
    JNIEnv* env, jclass, jlong handle) {
    // The decoded count is widened to jlong.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(TypedUnit<CDecodedBarcodesUnit>(handle)->GetCount()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodesUnit_nativeGetDecodedBarcode(
    JNIEnv* env, jclass, jlong handle, jint index) {
    return JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CDecodedBarcodesUnit>(handle);
        CheckListIndex(unit, index);
        // The index is checked first, then the element at that index is wrapped.
        return MakeJDecodedBarcodeElement(env, unit->GetDecodedBarcode(index));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodesUnit_nativeRemoveAllDecodedBarcodes(
    JNIEnv* env, jclass, jlong handle) {
    // All decoded barcodes are removed in a single call.
    JNINativeFrame(env, [&] { TypedUnit<CDecodedBarcodesUnit>(handle)->RemoveAllDecodedBarcodes(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodesUnit_nativeRemoveDecodedBarcode(
    JNIEnv* env, jclass, jlong handle, jint index) {
    JNINativeFrame(env, [&] {
        // The SDK's code for the index decides whether this raises.
        CheckErrorCode<JNIID_BarcodeReaderException>(TypedUnit<CDecodedBarcodesUnit>(handle)->RemoveDecodedBarcode(index));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DecodedBarcodesUnit_nativeSetDecodedBarcode(
    JNIEnv* env, jclass, jlong handle, jobject jElement, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CDecodedBarcodesUnit>(handle);
        // The checks run in order: unit handle, null element, matrix, element conversion.
        CheckNull(jElement, "element");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const auto* element = ConvertElement<CDecodedBarcodeElement>(env, jElement);
        // A code the SDK returns from SetDecodedBarcode raises a BarcodeReaderException.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->SetDecodedBarcode(element, toOriginal.get()));
    });
}

// --- ScaledBarcodeImageUnit and ComplementedBarcodeImageUnit ---

// Shared without a copy: the image keeps its unit alive by a reference of its own, outside the
// module's registry, so a module release cannot free the pixels under a Java image.
JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_ScaledBarcodeImageUnit_nativeGetImageData(
    JNIEnv* env, jclass, jlong handle) {
    // The shared helper looks up the scaled unit behind the handle and builds the Java image from
    // it.
    return JNINativeFrame(env, [&] { return zembrix_hyx_jni::GetUnitImage<CScaledBarcodeImageUnit>(env, handle); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_ScaledBarcodeImageUnit_nativeSetImageData(
    JNIEnv* env, jclass, jlong handle, jobject jImageData) {
    JNINativeFrame(env, [&] {
        // The exception type given to the helper is the one raised for a code the unit returns.
        zembrix_hyx_jni::SetUnitImage<JNIID_BarcodeReaderException, CScaledBarcodeImageUnit>(env, handle, jImageData);
    });
}

// The second argument serves nothing but the null test.
JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_ComplementedBarcodeImageUnit_nativeGetImageData(
    JNIEnv* env, jclass, jlong handle, jobject jImageData) {
    return JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CComplementedBarcodeImageUnit>(handle);
        CheckNull(jImageData, "jImageData");
        // The image is tied to the unit as its owner, typed as the intermediate-result-unit base.
        return zembrix_hyx_jni::MakeJImageOfOwner<CIntermediateResultUnit>(env, unit, unit->GetImageData());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_ComplementedBarcodeImageUnit_nativeGetLocation(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        // The location is copied into a local, so MakeJQuadrilateral gets an address that stays
        // valid through the call.
        const CQuadrilateral location = TypedUnit<CComplementedBarcodeImageUnit>(handle)->GetLocation();
        return zembrix_hyx_jni::MakeJQuadrilateral(env, &location);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_ComplementedBarcodeImageUnit_nativeSetLocation(
    JNIEnv* env, jclass, jlong handle, jobject jLocation, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CComplementedBarcodeImageUnit>(handle);
        // Null test, then matrix, then conversion; each failure raises before the SDK is called.
        CheckNull(jLocation, "jLocation");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CQuadrilateral location = ConvertLocation(env, jLocation);
        // The unit takes the location with the optional transform, and its code is checked.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->SetLocation(location, toOriginal.get()));
    });
}

// --- DeformationResistedBarcodeImageUnit ---

JNIEXPORT jobject JNICALL
Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcodeImageUnit_nativeGetDeformationResistedBarcode(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        // The Java value copies the temporary before its constructor returns.
        CDeformationResistedBarcode barcode =
            TypedUnit<CDeformationResistedBarcodeImageUnit>(handle)->GetDeformationResistedBarcode();
        // The Java value is built from the address of the local copy.
        return MakeJDeformationResistedBarcode(env, &barcode);
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcodeImageUnit_nativeSetDeformationResistedBarcode(
    JNIEnv* env, jclass, jlong handle, jobject jBarcode, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CDeformationResistedBarcodeImageUnit>(handle);
        // A null barcode is reported before the matrix is built and the value is looked up.
        CheckNull(jBarcode, "jBarcode");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CDeformationResistedBarcode* barcode = ConvertBarcode(env, jBarcode);
        // The unit receives the value by reference, with the optional transform, and its code is
        // checked.
        CheckErrorCode<JNIID_BarcodeReaderException>(unit->SetDeformationResistedBarcode(*barcode, toOriginal.get()));
    });
}

// --- CandidateBarcodeZone: the handle is a zone that the Java object owns ---

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeCreateInstance(
    JNIEnv* env, jclass, jlong source) {
    return JNINativeFrame(env, [&] {
        // A source of 0 gives a new default zone. Any other source is read as the address of an
        // existing zone.
        if (source == 0) return PointerToHandle(new CCandidateBarcodeZone());
        // The new zone is move-constructed from the one at source, which leaves the source zone in
        // its moved-from state.
        return PointerToHandle(new CCandidateBarcodeZone(std::move(*HandleToPointer<CCandidateBarcodeZone>(source))));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeDestroyInstance(
    JNIEnv*, jclass, jlong instance) {
    // This runs without a frame and frees the zone that the Java object owns.
    delete HandleToPointer<CCandidateBarcodeZone>(instance);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeGetLocation(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] {
        // The location is copied into a local before conversion, as in the other location getters.
        const CQuadrilateral location = Zone(instance)->GetLocation();
        return zembrix_hyx_jni::MakeJQuadrilateral(env, &location);
    });
}

// The SDK's answers to the value setters are not examined.
JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeSetLocation(
    JNIEnv* env, jclass, jlong instance, jobject location) {
    JNINativeFrame(env, [&] {
        CCandidateBarcodeZone* zone = Zone(instance);
        CheckNull(location, "location");
        // The location is converted only after the null test and after any pending exception from
        // the conversion is raised.
        zone->SetLocation(ConvertLocation(env, location));
    });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeGetPossibleFormats(
    JNIEnv* env, jclass, jlong instance) {
    // The mask is widened to jlong with its bits kept.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Zone(instance)->GetPossibleFormats()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_CandidateBarcodeZone_nativeSetPossibleFormats(
    JNIEnv* env, jclass, jlong instance, jlong formats) {
    // The jlong's bits become the unsigned mask unchanged.
    JNINativeFrame(env, [&] { Zone(instance)->SetPossibleFormats(static_cast<unsigned long long>(formats)); });
}

// --- DeformationResistedBarcode: the handle is a value that the Java object owns ---

// Selector 1: a copy of the value at `source` (the Java constructor's copy of the bridge's
// temporary), with its own copy of the image; 0: an empty value; any other: a value of the parts.
// Every image a value gets here is the bridge's own, given back through ReleaseValueImage.
JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeCreateInstance(
    JNIEnv* env, jclass, jlong source, jobject jImageData, jobject location, jlong format, jint selector) {
    return JNINativeFrame(env, [&]() -> jlong {
        if (selector == 1) {
            // Selector 1 reads the source as a value handle. For example, the bridge's temporary
            // from nativeGetDeformationResistedBarcode lands here.
            const CDeformationResistedBarcode* from = CheckHandle<CDeformationResistedBarcode>(source, "instance");
            // The source's image is cloned, so the new value owns its own pixels and never shares
            // the temporary's image.
            RetainedPtr<CImageData> copy = zembrix_hyx_jni::CloneImageData(env, from->GetImageData());
            CheckPendingException(env);
            // The value starts with no image and no release function; the image is attached
            // afterwards with ReleaseValueImage.
            auto value = std::make_unique<CDeformationResistedBarcode>(nullptr, nullptr, from->GetLocation(),
                                                                       from->GetFormat());
            // A source without an image yields a value without one, because a null copy is not
            // attached.
            if (copy != nullptr) value->SetImageData(copy.release(), &ReleaseValueImage);
            return PointerToHandle(value.release());
        }
        // Selector 0 ignores every other argument.
        if (selector == 0) return PointerToHandle(new CDeformationResistedBarcode());
        CheckNull(jImageData, "jImageData");
        CheckNull(location, "location");
        // The location is converted before the image is taken, so a bad location raises before any
        // image is taken over or cloned.
        const CQuadrilateral quad = ConvertLocation(env, location);
        // image owns the pixels until SetImageData takes them, so a throw from the value's
        // allocation deletes them.
        OwnedImage image = TakeOrCloneImage(env, jImageData);
        auto value = std::make_unique<CDeformationResistedBarcode>(nullptr, nullptr, quad,
                                                                   static_cast<BarcodeFormat>(format));
        value->SetImageData(image.release(), &ReleaseValueImage);
        return PointerToHandle(value.release());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeDestroyInstance(
    JNIEnv*, jclass, jlong instance) {
    // This runs without a frame and deletes the value that the Java object owns, together with
    // whatever image that value gives back.
    delete HandleToPointer<CDeformationResistedBarcode>(instance);
}

// Shared without a copy. The value gives a shared image back only once the last Java image that
// shares it is gone, whether the value replaces it or goes itself.
JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeGetImageData(
    JNIEnv* env, jclass, jlong instance, jobject) {
    return JNINativeFrame(env, [&]() -> jobject {
        // A value without an image gives a null Java reference, and no share is recorded.
        const CImageData* image = Barcode(instance)->GetImageData();
        if (image == nullptr) return nullptr;
        // The share is counted before the Java image exists, so the value cannot delete the image
        // while the image is being wrapped.
        g_valueImageShares->Share(image);
        SharedPtr<CImageData> shared = zembrix_hyx_jni::MakeSharedCImageData(
            env, image, [](CImageData* shown) { g_valueImageShares->Unshare(shown); });
        jobject result = zembrix_hyx_jni::MakeJImageDataForNative(env, std::move(shared), true);
        // A pending exception from building the Java image is raised instead of returning the
        // reference.
        CheckPendingException(env);
        return result;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeSetImageData(
    JNIEnv* env, jclass, jlong instance, jobject jImageData) {
    JNINativeFrame(env, [&] {
        CDeformationResistedBarcode* value = Barcode(instance);
        CheckNull(jImageData, "jImageData");
        // The image is taken over or cloned before the value changes, so a failure leaves the old
        // image in place.
        OwnedImage image = TakeOrCloneImage(env, jImageData);
        // The new image carries ReleaseValueImage, so a later replacement or destruction of the
        // value gives it back through the shares table.
        value->SetImageData(image.release(), &ReleaseValueImage);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeGetLocation(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] {
        // The location is copied into a local so its address stays valid for the conversion.
        const CQuadrilateral location = Barcode(instance)->GetLocation();
        return zembrix_hyx_jni::MakeJQuadrilateral(env, &location);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeSetLocation(
    JNIEnv* env, jclass, jlong instance, jobject location) {
    JNINativeFrame(env, [&] {
        CDeformationResistedBarcode* value = Barcode(instance);
        CheckNull(location, "location");
        // The location is converted after the null test, and the SDK's answer is not examined.
        value->SetLocation(ConvertLocation(env, location));
    });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeGetFormat(
    JNIEnv* env, jclass, jlong instance) {
    // The BarcodeFormat value is widened to jlong.
    return JNINativeFrame(env, [&] { return static_cast<jlong>(Barcode(instance)->GetFormat()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_kex_intermediate_1results_DeformationResistedBarcode_nativeSetFormat(
    JNIEnv* env, jclass, jlong instance, jlong format) {
    // The jlong is cast straight to BarcodeFormat, with no check in this bridge that it names a
    // known format.
    JNINativeFrame(env, [&] { Barcode(instance)->SetFormat(static_cast<BarcodeFormat>(format)); });
}
