// Natives of the core's typed units: nine image units, four list units, texture detection and
// contours.
#include <vector>

#include "com_zembrix_core_intermediate_results_ColourImageUnit.h"
#include "com_zembrix_core_intermediate_results_ScaledColourImageUnit.h"
#include "com_zembrix_core_intermediate_results_GrayscaleImageUnit.h"
#include "com_zembrix_core_intermediate_results_TransformedGrayscaleImageUnit.h"
#include "com_zembrix_core_intermediate_results_EnhancedGrayscaleImageUnit.h"
#include "com_zembrix_core_intermediate_results_BinaryImageUnit.h"
#include "com_zembrix_core_intermediate_results_TextureRemovedGrayscaleImageUnit.h"
#include "com_zembrix_core_intermediate_results_TextureRemovedBinaryImageUnit.h"
#include "com_zembrix_core_intermediate_results_TextRemovedBinaryImageUnit.h"
#include "com_zembrix_core_intermediate_results_PredetectedRegionsUnit.h"
#include "com_zembrix_core_intermediate_results_TextZonesUnit.h"
#include "com_zembrix_core_intermediate_results_LineSegmentsUnit.h"
#include "com_zembrix_core_intermediate_results_ShortLinesUnit.h"
#include "com_zembrix_core_intermediate_results_TextureDetectionResultUnit.h"
#include "com_zembrix_core_intermediate_results_ContoursUnit.h"

#include "HYX_JNICommon.h"
#include "HYX_JNIIntermediateResults.h"
#include "HYX_JNIUtils.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;
using namespace zembrix::intermediate_results;
using zembrix::basic_structures::CLineSegment;

namespace {

// After the matrix check: the element's native address; a closed element has none.
const CPredetectedRegionElement* ConvertElement(JNIEnv* env, jobject jElement) {
    // This gives the element's native address as the Java field holds it. It is null for a null
    // Java reference.
    CRegionObjectElement* element = GetCRegionObjectElement(env, jElement);
    // A Java exception pending from the field read is raised here, before the address is checked.
    CheckPendingException(env);
    // A null address is reported as "jElement". The cast to the predetected type is not checked
    // against the element's type.
    return static_cast<const CPredetectedRegionElement*>(CheckNull(element, "jElement"));
}

// This follows the same steps as ConvertElement: read the handle, raise any pending Java
// exception, then refuse null under "jTextZone".
const CTextZone* ConvertTextZone(JNIEnv* env, jobject jTextZone) {
    CTextZone* zone = GetCTextZone(env, jTextZone);
    CheckPendingException(env);
    // The pointer refers to the Java zone's own native zone. Callers dereference it, and the unit
    // receives the zone by reference.
    return CheckNull(zone, "jTextZone");
}

// If a Java exception is pending after the segment is read, it stops the caller before the line
// reaches the unit.
CLineSegment ConvertLine(JNIEnv* env, jobject jLineSegment) {
    CLineSegment line = MakeCLineSegment(env, jLineSegment);
    CheckPendingException(env);
    return line;
}

} // namespace

// For each image unit name, the macro defines a getter and a setter on the class named by
// prefixing C. For example, BinaryImageUnit yields nativeGetImageData and nativeSetImageData
// acting on CBinaryImageUnit. Setter failures are reported as CoreException.
#define ZEMBRIX_IMAGE_UNIT_NATIVES(Name)                                                                   \
    JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeGetImageData(     \
        JNIEnv* env, jclass, jlong handle) {                                                               \
        return JNINativeFrame(env, [&] { return GetUnitImage<C##Name>(env, handle); });                    \
    }                                                                                                      \
    JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeSetImageData(        \
        JNIEnv* env, jclass, jlong handle, jobject jImageData) {                                           \
        JNINativeFrame(env, [&] { SetUnitImage<JNIID_CoreException, C##Name>(env, handle, jImageData); }); \
    }
// Each of the nine expansions below adds two natives, so this block defines eighteen exported
// functions.
ZEMBRIX_IMAGE_UNIT_NATIVES(ColourImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(ScaledColourImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(GrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(TransformedGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(EnhancedGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(BinaryImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(TextureRemovedGrayscaleImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(TextureRemovedBinaryImageUnit)
ZEMBRIX_IMAGE_UNIT_NATIVES(TextRemovedBinaryImageUnit)
#undef ZEMBRIX_IMAGE_UNIT_NATIVES

// --- PredetectedRegionsUnit ---

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_PredetectedRegionsUnit_nativeGetCount(
    JNIEnv* env, jclass, jlong handle) {
    // The unit's count is narrowed to jint with no range check.
    return JNINativeFrame(env, [&] { return static_cast<jint>(TypedUnit<CPredetectedRegionsUnit>(handle)->GetCount()); });
}

JNIEXPORT jobject JNICALL
Java_com_zembrix_core_intermediate_1results_PredetectedRegionsUnit_nativeGetPredetectedRegion(JNIEnv* env, jclass,
                                                                                             jlong handle,
                                                                                             jint index) {
    return JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CPredetectedRegionsUnit>(handle);
        // The index is checked against the unit before access, so an index outside the list is
        // refused here rather than passed to the SDK.
        CheckListIndex(unit, index);
        // The element returned by the unit is wrapped by its address. A null element gives Java
        // null.
        return MakeJPredetectedRegionElement(env, unit->GetPredetectedRegion(index));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_PredetectedRegionsUnit_nativeRemoveAllPredetectedRegions(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jlong handle) {
    // This clears the whole list with no error code to examine.
    JNINativeFrame(env, [&] { TypedUnit<CPredetectedRegionsUnit>(handle)->RemoveAllPredetectedRegions(); });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_PredetectedRegionsUnit_nativeRemovePredetectedRegion(JNIEnv* env, jclass,
                                                                                                jlong handle,
                                                                                                jint index) {
    JNINativeFrame(env, [&] {
        // There is no CheckListIndex here. The index goes straight to the unit, and any failure
        // comes back only through its error code as a CoreException.
        CheckErrorCode<JNIID_CoreException>(TypedUnit<CPredetectedRegionsUnit>(handle)->RemovePredetectedRegion(index));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_PredetectedRegionsUnit_nativeAddPredetectedRegion(
    JNIEnv* env, jclass, jlong handle, jobject jElement, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CPredetectedRegionsUnit>(handle);
        // The order of checks is unit handle, null element, matrix, then the element's native
        // address. A bad matrix is therefore reported before a closed element.
        CheckNull(jElement, "jElement");
        // MatrixArgument is built from the array and the hasMatrix flag. get() gives the SDK
        // whatever transform it holds for mapping back to the original image.
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CPredetectedRegionElement* element = ConvertElement(env, jElement);
        // The element is passed to the unit by pointer, and the unit's error code decides whether
        // the add is accepted.
        CheckErrorCode<JNIID_CoreException>(unit->AddPredetectedRegion(element, toOriginal.get()));
    });
}

JNIEXPORT void JNICALL
Java_com_zembrix_core_intermediate_1results_PredetectedRegionsUnit_nativeSetPredetectedRegion(
    JNIEnv* env, jclass, jlong handle, jint index, jobject jElement, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        // This runs the same checks as the add, in the same order. The index itself is not checked
        // here and is left to the unit's error code.
        auto* unit = TypedUnit<CPredetectedRegionsUnit>(handle);
        CheckNull(jElement, "jElement");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CPredetectedRegionElement* element = ConvertElement(env, jElement);
        CheckErrorCode<JNIID_CoreException>(unit->SetPredetectedRegion(index, element, toOriginal.get()));
    });
}

// --- TextZonesUnit ---

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_TextZonesUnit_nativeGetCount(JNIEnv* env, jclass,
                                                                                               jlong handle) {
    // The text zone count is narrowed to jint in the same way as the region count.
    return JNINativeFrame(env, [&] { return static_cast<jint>(TypedUnit<CTextZonesUnit>(handle)->GetCount()); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_TextZonesUnit_nativeGetTextZone(
    JNIEnv* env, jclass, jlong handle, jint index) {
    return JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CTextZonesUnit>(handle);
        // The index is checked before the zone is copied out.
        CheckListIndex(unit, index);
        CTextZone zone;
        // The unit fills a default-constructed local zone. Its error code is checked before
        // anything is wrapped for Java.
        CheckErrorCode<JNIID_CoreException>(unit->GetTextZone(index, &zone));
        return MakeJTextZone(env, &zone);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZonesUnit_nativeRemoveAllTextZones(
    JNIEnv* env, jclass, jlong handle) {
    JNINativeFrame(env, [&] { TypedUnit<CTextZonesUnit>(handle)->RemoveAllTextZones(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZonesUnit_nativeRemoveTextZone(
    JNIEnv* env, jclass, jlong handle, jint index) {
    // As with region removal, only the unit's error code rejects a bad index.
    JNINativeFrame(env, [&] { CheckErrorCode<JNIID_CoreException>(TypedUnit<CTextZonesUnit>(handle)->RemoveTextZone(index)); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZonesUnit_nativeAddTextZone(
    JNIEnv* env, jclass, jlong handle, jobject jTextZone, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        // The order is unit handle, null Java zone, matrix, then the zone's native address,
        // matching the region natives.
        auto* unit = TypedUnit<CTextZonesUnit>(handle);
        CheckNull(jTextZone, "jTextZone");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CTextZone* zone = ConvertTextZone(env, jTextZone);
        // The checked pointer is dereferenced so the unit receives the zone itself, together with
        // the optional transform.
        CheckErrorCode<JNIID_CoreException>(unit->AddTextZone(*zone, toOriginal.get()));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextZonesUnit_nativeSetTextZone(
    JNIEnv* env, jclass, jlong handle, jint index, jobject jTextZone, jdoubleArray matrix, jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        auto* unit = TypedUnit<CTextZonesUnit>(handle);
        CheckNull(jTextZone, "jTextZone");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const CTextZone* zone = ConvertTextZone(env, jTextZone);
        // The index and zone go to SetTextZone together, and the unit's error code is the only
        // check on the index.
        CheckErrorCode<JNIID_CoreException>(unit->SetTextZone(index, *zone, toOriginal.get()));
    });
}

// --- LineSegmentsUnit and ShortLinesUnit: the same natives under two sets of names ---

#define ZEMBRIX_LINE_UNIT_NATIVES(Name, Noun, Nouns)                                                           \
    JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeGetCount(JNIEnv* env,    \
                                                                                               jclass,          \
                                                                                               jlong handle) { \
        return JNINativeFrame(env, [&] { return static_cast<jint>(TypedUnit<C##Name>(handle)->GetCount()); });  \
    }                                                                                                           \
    JNIEXPORT jobject JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeGet##Noun(            \
        JNIEnv* env, jclass, jlong handle, jint index) {                                                        \
        return JNINativeFrame(env, [&] {                                                                         \
            auto* unit = TypedUnit<C##Name>(handle);                                                             \
            CheckListIndex(unit, index);                                                                         \
            return MakeJLineSegment(env, unit->Get##Noun(index));                                                \
        });                                                                                                      \
    }                                                                                                           \
    JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeRemoveAll##Nouns(        \
        JNIEnv* env, jclass, jlong handle) {                                                                    \
        JNINativeFrame(env, [&] { TypedUnit<C##Name>(handle)->RemoveAll##Nouns(); });                            \
    }                                                                                                           \
    /* The SDK's answer to a removal of lines is not examined. */                                               \
    JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeRemove##Noun(            \
        JNIEnv* env, jclass, jlong handle, jint index) {                                                        \
        JNINativeFrame(env, [&] { TypedUnit<C##Name>(handle)->Remove##Noun(index); });                            \
    }                                                                                                           \
    JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeAdd##Noun(               \
        JNIEnv* env, jclass, jlong handle, jobject jLineSegment, jdoubleArray matrix, jboolean hasMatrix) {     \
        JNINativeFrame(env, [&] {                                                                                \
            auto* unit = TypedUnit<C##Name>(handle);                                                             \
            CheckNull(jLineSegment, "jLineSegment");                                                       \
            const MatrixArgument toOriginal(env, matrix, hasMatrix);                                             \
            const CLineSegment line = ConvertLine(env, jLineSegment);                                            \
            CheckErrorCode<JNIID_CoreException>(unit->Add##Noun(line, toOriginal.get()));                        \
        });                                                                                                      \
    }                                                                                                           \
    JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_##Name##_nativeSet##Noun(               \
        JNIEnv* env, jclass, jlong handle, jint index, jobject jLineSegment, jdoubleArray matrix,               \
        jboolean hasMatrix) {                                                                                   \
        JNINativeFrame(env, [&] {                                                                                \
            auto* unit = TypedUnit<C##Name>(handle);                                                             \
            CheckNull(jLineSegment, "jLineSegment");                                                       \
            const MatrixArgument toOriginal(env, matrix, hasMatrix);                                             \
            const CLineSegment line = ConvertLine(env, jLineSegment);                                            \
            CheckErrorCode<JNIID_CoreException>(unit->Set##Noun(index, line, toOriginal.get()));                 \
        });                                                                                                      \
    }
// Name is the unit type, Noun names a single line in method names, and Nouns names them all. For
// example, the ShortLinesUnit expansion defines nativeGetShortLine, which calls
// CShortLinesUnit::GetShortLine after CheckListIndex. Each expansion defines six natives.
ZEMBRIX_LINE_UNIT_NATIVES(LineSegmentsUnit, LineSegment, LineSegments)
ZEMBRIX_LINE_UNIT_NATIVES(ShortLinesUnit, ShortLine, ShortLines)
#undef ZEMBRIX_LINE_UNIT_NATIVES

// --- TextureDetectionResultUnit ---

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_TextureDetectionResultUnit_nativeGetXSpacing(
    JNIEnv* env, jclass, jlong handle) {
    // This spacing getter and the next narrow the unit's value to jint.
    return JNINativeFrame(env, [&] { return static_cast<jint>(TypedUnit<CTextureDetectionResultUnit>(handle)->GetXSpacing()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_intermediate_1results_TextureDetectionResultUnit_nativeGetYSpacing(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] { return static_cast<jint>(TypedUnit<CTextureDetectionResultUnit>(handle)->GetYSpacing()); });
}

// The setters' answers are not examined.
JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextureDetectionResultUnit_nativeSetXSpacing(
    JNIEnv* env, jclass, jlong handle, jint spacing) {
    // The jint spacing is passed to the unit as it stands, with no range check on this side.
    JNINativeFrame(env, [&] { TypedUnit<CTextureDetectionResultUnit>(handle)->SetXSpacing(spacing); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_TextureDetectionResultUnit_nativeSetYSpacing(
    JNIEnv* env, jclass, jlong handle, jint spacing) {
    JNINativeFrame(env, [&] { TypedUnit<CTextureDetectionResultUnit>(handle)->SetYSpacing(spacing); });
}

// --- ContoursUnit ---

namespace {

// A single count serves both arrays: contours and hierarchies are read as parallel arrays of that
// length.
struct ContoursView {
    int count = 0;
    const CContour* contours = nullptr;
    const CVector4* hierarchies = nullptr;
};

ContoursView ReadContours(jlong handle) {
    ContoursView view;
    // The error code is checked before the view is used, so a failed read never reaches the array
    // builders.
    CheckErrorCode<JNIID_CoreException>(
        TypedUnit<CContoursUnit>(handle)->GetContours(&view.count, &view.contours, &view.hierarchies));
    // A negative count is treated as zero, so no span of negative size can be built from it.
    if (view.count < 0) view.count = 0;
    return view;
}

} // namespace

JNIEXPORT jobjectArray JNICALL Java_com_zembrix_core_intermediate_1results_ContoursUnit_nativeGetContours(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        // Each getter reads the unit afresh, so the two Java arrays reflect the unit as it was at
        // each call.
        const ContoursView view = ReadContours(handle);
        // A null contours pointer forces the length to zero. For example, a count of 3 with null
        // contours yields an empty Contour array.
        const std::size_t count = view.contours != nullptr ? static_cast<std::size_t>(view.count) : 0;
        // Each native contour is mapped to a Java Contour through the lambda, and the array is
        // typed with the Contour class.
        return MakeJArrayFromCArray<jobjectArray>(
            env, Span<const CContour>(view.contours, count),
            [env](const CContour& contour) { return MakeJContour(env, &contour); }, JNIID_Contour::clazz);
    });
}

JNIEXPORT jobjectArray JNICALL Java_com_zembrix_core_intermediate_1results_ContoursUnit_nativeGetHierarchies(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&] {
        const ContoursView view = ReadContours(handle);
        // This uses the same rule as the contours getter: a null hierarchies pointer gives an
        // empty Vector4 array, whatever the count.
        const std::size_t count = view.hierarchies != nullptr ? static_cast<std::size_t>(view.count) : 0;
        return MakeJArrayFromCArray<jobjectArray>(
            env, Span<const CVector4>(view.hierarchies, count),
            [env](const CVector4& hierarchy) { return MakeJVector4(env, &hierarchy); }, JNIID_Vector4::clazz);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_intermediate_1results_ContoursUnit_nativeSetContours(
    JNIEnv* env, jclass, jlong handle, jobjectArray jContours, jobjectArray jVierarchies, jdoubleArray matrix,
    jboolean hasMatrix) {
    JNINativeFrame(env, [&] {
        // Both arrays are checked for null before the matrix is read, and their lengths are
        // compared before any element is converted.
        auto* unit = TypedUnit<CContoursUnit>(handle);
        CheckNull(jContours, "jContours");
        CheckNull(jVierarchies, "jVierarchies");
        const MatrixArgument toOriginal(env, matrix, hasMatrix);
        const jsize count = env->GetArrayLength(jContours);
        const jsize hierarchyCount = env->GetArrayLength(jVierarchies);
        // One hierarchy per contour is read: a shorter array is refused before anything is converted.
        if (hierarchyCount < count) {
            throw ArrayTooShortException(static_cast<std::size_t>(hierarchyCount), static_cast<std::size_t>(count));
        }
        // Each Java element is converted through the lambda into a vector of the same length as
        // the Java array.
        std::vector<CContour> contours =
            ConvertJArrayToCArray(env, jContours, [env](jobject jContour) { return MakeCContour(env, jContour); });
        // Every hierarchy entry is converted, including any beyond the contour count. With 3
        // contours and 5 hierarchies, all 5 are converted.
        std::vector<CVector4> hierarchies =
            ConvertJArrayToCArray(env, jVierarchies, [env](jobject jVector) { return MakeCVector4(env, jVector); });
        // The count comes from the contour vector alone, so with 3 contours and 5 hierarchies the
        // unit is told 3. The size came from a jsize, so it fits in int.
        CheckErrorCode<JNIID_CoreException>(unit->SetContours(static_cast<int>(contours.size()), contours.data(),
                                                              hierarchies.data(), toOriginal.get()));
    });
}
