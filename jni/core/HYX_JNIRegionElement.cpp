// Natives of RegionObjectElement, PredetectedRegionElement and TextZone, and the core table's
// entries for region elements (with the element-type dispatch) and text zones.
#include <memory>

#include "com_zembrix_core_intermediate_results_PredetectedRegionElement.h"
#include "com_zembrix_core_intermediate_results_RegionObjectElement.h"
#include "com_zembrix_core_intermediate_results_TextZone.h"

#include "HYX_JNICommon.h"
#include "HYX_JNIIntermediateResults.h"
#include "HYX_JNIUtils.h"
#include "JNIString.h"
#include "JNIText.h"
#include "KEX_JNIShares.h"
#include "NIO_JNIShares.h"
#include "SUH_JNIShares.h"
#include "WOL_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;

namespace {

// The element handle is checked under the name "nativeElement", which is the same name as the Java
// field that GetCRegionObjectElementImpl reads.
CRegionObjectElement* Element(jlong handle) { return CheckHandle<CRegionObjectElement>(handle, "nativeElement"); }

// The downcast does not look at the element's type. Callers must pass a handle whose element
// really is a predetected one, which is element type 0 in DispatchElement.
CPredetectedRegionElement* Predetected(jlong handle) { return static_cast<CPredetectedRegionElement*>(Element(handle)); }

// Text zone handles are checked under "instance". This is how a zero handle from a closed TextZone
// is refused before it is used.
CTextZone* Zone(jlong handle) { return CheckHandle<CTextZone>(handle, "instance"); }

// Elements of the task modules derive from the element base alone, so their address is the base's.
template <typename T>
const T* AsModuleElement(const CRegionObjectElement* element) {
    // Casting through void* reinterprets the address without needing the module type to be
    // declared as derived from the base here. It is only right while the layout rule stated above
    // holds.
    return static_cast<const T*>(static_cast<const void*>(element));
}

// The element's numeric type picks which Java wrapper class to build. For example, type 4 goes to
// MakeJRecognizedTextLineElement in the NIO module, and type 6 goes to the SUH deskewed image
// maker.
jobject DispatchElement(JNIEnv* env, const CRegionObjectElement* element) {
    switch (static_cast<unsigned int>(element->GetElementType())) {
    // The predetected type is declared in this module, so an ordinary static_cast is enough here.
    // No layout assumption is needed.
    case 0: return MakeJPredetectedRegionElement(env, static_cast<const CPredetectedRegionElement*>(element));
    case 1:
        return zembrix_kex_jni::MakeJLocalizedBarcodeElement(
            env, AsModuleElement<zembrix_kex_jni::CLocalizedBarcodeElement>(element));
    case 2:
        return zembrix_kex_jni::MakeJDecodedBarcodeElement(
            env, AsModuleElement<zembrix_kex_jni::CDecodedBarcodeElement>(element));
    case 3:
        return zembrix_nio_jni::MakeJLocalizedTextLineElement(
            env, AsModuleElement<zembrix_nio_jni::CLocalizedTextLineElement>(element));
    case 4:
        return zembrix_nio_jni::MakeJRecognizedTextLineElement(
            env, AsModuleElement<zembrix_nio_jni::CRecognizedTextLineElement>(element));
    case 5:
        return zembrix_suh_jni::MakeJDetectedQuadElement(
            env, AsModuleElement<zembrix_suh_jni::CDetectedQuadElement>(element));
    case 6:
        return zembrix_suh_jni::MakeJDeskewedImageElement(
            env, AsModuleElement<zembrix_suh_jni::CDeskewedImageElement>(element));
    // Any type number outside 0 to 6 still gets a Java object: a plain RegionObjectElement built
    // around the same address.
    default: {
        jobject made = env->NewObject(JNIID_RegionObjectElement::clazz, JNIID_RegionObjectElement::ctor_J,
                                      PointerToHandle(element));
        CheckPendingException(env);
        return made;
    }
    }
}

// If a Java exception is pending after the quadrilateral is read, it stops the caller here. No
// location built from a half-read object ever reaches the SDK.
CQuadrilateral ConvertLocation(JNIEnv* env, jobject jLocation) {
    CQuadrilateral location = MakeCQuadrilateral(env, jLocation);
    CheckPendingException(env);
    return location;
}

} // namespace

// --- RegionObjectElement ---

JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeGetLocation(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        // GetLocation is held in a local, and MakeJQuadrilateral is given that local's address.
        // The address is valid only until this lambda returns.
        const CQuadrilateral location = Element(handle)->GetLocation();
        return MakeJQuadrilateral(env, &location);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeGetReferenceElement(
    JNIEnv* env, jclass, jlong handle) {
    // The reference element goes back through the table's maker for region elements rather than a
    // fixed class. Java may therefore receive whichever wrapper suits its type.
    return JNINativeFrame(env, [&] { return MakeJRegionObjectElement(env, Element(handle)->GetReferenceElement()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeGetElementType(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(Element(handle)->GetElementType()); });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeClone(JNIEnv* env,
                                                                                                   jclass,
                                                                                                   jlong handle) {
    // The shared element manager makes the clone, and Java receives the handle the manager
    // returns.
    return JNINativeFrame(env, [&] { return PointerToHandle(g_regionObjectElementManager->Clone(Element(handle))); });
}

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeRetain(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jlong handle) {
    // The returned handle comes from the manager's Retain, so the Java side should store that
    // value instead of assuming it equals the handle passed in.
    return JNINativeFrame(env, [&] { return PointerToHandle(g_regionObjectElementManager->Retain(Element(handle))); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeRelease(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jlong handle) {
    // Release goes through the same manager that Clone, Retain and nativeCreateInstance use, so
    // every handle made here is given back where it was made.
    JNINativeFrame(env, [&] { g_regionObjectElementManager->Release(Element(handle)); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_RegionObjectElement_nativeGetImageData(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        CRegionObjectElement* element = Element(handle);
        // The owning element is passed along with its image, so the Java image is built knowing
        // which element holds its data.
        return MakeJImageOfOwner(env, element, element->GetImageData());
    });
}

// --- PredetectedRegionElement ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_PredetectedRegionElement_nativeCreateInstance(
    JNIEnv* env, jclass) {
    // made is declared outside the frame and captured by reference, so the cleanup after the frame
    // can see whether the element still needs to be given back.
    CPredetectedRegionElement* made = nullptr;
    const jlong counted = JNINativeFrame(env, [&]() -> jlong {
        made = zembrix_wol_jni::CreateCPredetectedRegionElement(env);
        CheckPendingException(env);
        // A null result from the WOL module's maker yields handle 0 rather than an exception.
        if (made == nullptr) return 0;
        // From here on the element belongs to the manager. Java gets the manager's returned
        // pointer, which is not necessarily made.
        CRegionObjectElement* added = AddCRegionObjectElementToManager(env, made);
        CheckPendingException(env);
        // Clearing made marks that ownership has passed. Without this, the cleanup below would
        // release an element the manager now holds.
        made = nullptr;
        return PointerToHandle(added);
    });
    // Anything that failed after the element was made leaves it to be given back here.
    if (made != nullptr) made->Release();
    return counted;
}

JNIEXPORT jstring JNICALL Java_com_zembrix_core_intermediate_1results_PredetectedRegionElement_nativeGetModeName(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Predetected(handle)->GetModeName()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_PredetectedRegionElement_nativeSetLocation(
    JNIEnv* env, jclass, jlong handle, jobject jLocation) {
    JNINativeFrame(env, [&] {
        CPredetectedRegionElement* element = Predetected(handle);
        // A null Java location is refused here, before the converter is called.
        CheckNull(jLocation, "jLocation");
        const CQuadrilateral location = ConvertLocation(env, jLocation);
        // SetLocation's error code is turned into a CoreException, so a location the element
        // refuses is reported to Java.
        CheckErrorCode<JNIID_CoreException>(element->SetLocation(location));
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_PredetectedRegionElement_nativeGetLabelId(
    JNIEnv* env, jclass, jlong handle) {
    // The label id is narrowed straight to jint with no range check.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Predetected(handle)->GetLabelId()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_core_intermediate_1results_PredetectedRegionElement_nativeGetLabelName(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Predetected(handle)->GetLabelName()); });
}

// --- TextZone: the handle is a zone that the Java object owns ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_intermediate_1results_TextZone_nativeCreateInstance(
    JNIEnv* env, jclass, jlong instance, jobject jloc, jintArray jcharContoursIndices, jint mode) {
    // The mode decides how the zone is built: 0 is empty, 1 copies an existing zone, 2 takes a
    // location, and 3 takes a location and character contour indices. Any other mode returns
    // handle 0.
    return JNINativeFrame(env, [&]() -> jlong {
        // Every argument is checked before anything is allocated.
        if (mode == 1 && instance == 0) throw NullPointerObjectException("instance");
        if ((mode == 2 || mode == 3) && jloc == nullptr) throw NullPointerObjectException("jloc");
        if (mode == 3 && jcharContoursIndices == nullptr) throw NullPointerObjectException("jcharContoursIndices");
        // The unique_ptr frees the zone if a later conversion throws. Only a zone that was fully
        // built is released to Java as a handle.
        std::unique_ptr<CTextZone> zone;
        switch (mode) {
        case 0: zone = std::make_unique<CTextZone>(); break;
        case 1: {
            // The source zone is checked before the new zone is allocated, so a bad source handle
            // allocates nothing.
            const CTextZone* source = Zone(instance);
            zone = std::make_unique<CTextZone>();
            // The copy is built field by field, location and then indices, through the public
            // setters. The source zone is only read.
            zone->SetLocation(source->GetLocation());
            const int* indices = nullptr;
            int count = 0;
            source->GetCharContoursIndices(&indices, &count);
            zone->SetCharContoursIndices(indices, count);
            break;
        }
        case 2: zone = std::make_unique<CTextZone>(ConvertLocation(env, jloc)); break;
        case 3: {
            const CQuadrilateral location = ConvertLocation(env, jloc);
            auto indices = MakeStandardUniqueArrayViewFromJArray(env, jcharContoursIndices, JNI_FALSE);
            // The Java array's length is narrowed to int for the constructor's count.
            zone = std::make_unique<CTextZone>(location, indices.data(), static_cast<int>(indices.size()));
            break;
        }
        default: return 0;
        }
        return PointerToHandle(zone.release());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZone_nativeDestroyInstance(JNIEnv* env, jclass,
                                                                                                 jlong instance) {
    // This frees a zone made by nativeCreateInstance. The handle must not be passed to any native
    // afterwards.
    JNINativeFrame(env, [&] { delete Zone(instance); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_TextZone_nativeGetLocation(JNIEnv* env, jclass,
                                                                                                jlong instance) {
    return JNINativeFrame(env, [&] {
        const CQuadrilateral location = Zone(instance)->GetLocation();
        return MakeJQuadrilateral(env, &location);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZone_nativeSetLocation(JNIEnv* env, jclass,
                                                                                             jlong instance,
                                                                                             jobject jLocation) {
    JNINativeFrame(env, [&] {
        CTextZone* zone = Zone(instance);
        // A null location is the converter's to refuse; the zone then stays as it was.
        zone->SetLocation(ConvertLocation(env, jLocation));
    });
}

JNIEXPORT jintArray JNICALL Java_com_zembrix_core_intermediate_1results_TextZone_nativeGetCharContoursIndices(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] {
        const int* indices = nullptr;
        int count = 0;
        Zone(instance)->GetCharContoursIndices(&indices, &count);
        // A null pointer or a negative count becomes an empty Java int array. For example, a count
        // of -1 yields length 0, so no span is built from a bad pair.
        if (indices == nullptr || count < 0) count = 0;
        return MakeJArrayFromCArray<jintArray>(env, Span<const int>(indices, static_cast<std::size_t>(count)),
                                               nullptr);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZone_nativeSetCharContoursIndices(
    JNIEnv* env, jclass, jlong instance, jintArray jIndices) {
    JNINativeFrame(env, [&] {
        CTextZone* zone = Zone(instance);
        // Unlike nativeCreateInstance, this does not check jIndices for null first. Any null
        // handling is left to the array view.
        auto indices = MakeStandardUniqueArrayViewFromJArray(env, jIndices, JNI_FALSE);
        zone->SetCharContoursIndices(indices.data(), static_cast<int>(indices.size()));
    });
}

// --- table entries ---

extern "C" jobject MakeJRegionObjectElementImpl(JNIEnv* env, const CRegionObjectElement* element) {
    // A null element returns Java null without entering the frame.
    if (element == nullptr) return nullptr;
    return JNINativeFrame(env, [&] { return DispatchElement(env, element); });
}

extern "C" CRegionObjectElement* GetCRegionObjectElementImpl(JNIEnv* env, jobject jElement) {
    if (jElement == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // The field is read with no handle check. Callers such as ConvertElement test the
        // resulting pointer for null themselves.
        const jlong address = env->GetLongField(jElement, JNIID_RegionObjectElement::nativeElement);
        return HandleToPointer<CRegionObjectElement>(address);
    });
}

extern "C" CRegionObjectElement* AddCRegionObjectElementToManagerImpl(JNIEnv*, CRegionObjectElement* element) {
    if (element == nullptr) return nullptr;
    // This runs outside any frame and hands the element to the shared manager. The pointer the
    // manager returns is the one callers must keep.
    return g_regionObjectElementManager->Add(element);
}

extern "C" jobject MakeJPredetectedRegionElementImpl(JNIEnv* env, const CPredetectedRegionElement* element) {
    if (element == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        jobject made = env->NewObject(JNIID_PredetectedRegionElement::clazz, JNIID_PredetectedRegionElement::ctor_J,
                                      PointerToHandle(element));
        CheckPendingException(env);
        return made;
    });
}

extern "C" CTextZone MakeCTextZoneTmpl(JNIEnv* env, jobject jTextZone) {
    // A null Java zone yields a default zone, not an error.
    if (jTextZone == nullptr) return CTextZone();
    // result lives outside the lambda so that the copy survives it. It is assigned only as the
    // lambda's final step.
    CTextZone result;
    JNINativeFrame(env, [&] {
        const jlong address = env->GetLongField(jTextZone, JNIID_TextZone::mInstance);
        // A closed zone holds no native zone to read.
        const CTextZone* zone = CheckHandle<CTextZone>(address, "jTextZone");
        const int* indices = nullptr;
        int count = 0;
        zone->GetCharContoursIndices(&indices, &count);
        // The result is a value copy built from the native zone's location and indices, so the
        // Java zone's native zone is left as it was.
        result = CTextZone(zone->GetLocation(), indices, count);
    });
    return result;
}

extern "C" jobject MakeJTextZoneImpl(JNIEnv* env, const CTextZone* zone) {
    if (zone == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        // The Java TextZone is built around the zone's address itself, through its long
        // constructor.
        jobject made = env->NewObject(JNIID_TextZone::clazz, JNIID_TextZone::ctor_J, PointerToHandle(zone));
        CheckPendingException(env);
        return made;
    });
}

extern "C" CTextZone* GetCTextZoneImpl(JNIEnv* env, jobject jTextZone) {
    if (jTextZone == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        const jlong address = env->GetLongField(jTextZone, JNIID_TextZone::mInstance);
        // The mInstance field is read unchecked. ConvertTextZone in the units code rejects a null
        // result.
        return HandleToPointer<CTextZone>(address);
    });
}
