/*
 * Provides the core module's load and unload hooks, which pass everything on to RunModuleOnLoad
 * and RunModuleOnUnload. Loading passes the JVM, the clazz tables of the 42 core classes to be
 * filled at once, empty lazy-class and delayed-value lists, and the initializers of six modules,
 * this module's first. Unloading passes the six matching release functions in exactly the reverse
 * order, NIO first and HYX last. When a module is added or removed, keep the two lists mirrored.
 */
#include "HYX_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "JNIModule.h"
#include "HYX_JNIShares.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "SUH_JNIShares.h"
#include "WOL_JNIShares.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;

// Returns whatever RunModuleOnLoad returns; nothing is checked or changed here.
jint HYX_JNI_OnLoad(JavaVM* vm, void*) {
    // Each eager entry is the address of a static JClass declared in HYX_JNICommon.h, so the
    // tables filled here are the same objects that the geometry converters later read.
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{
            &JNIID_CoreModule::clazz,
            &JNIID_Point::clazz,
            &JNIID_Contour::clazz,
            &JNIID_Vector4::clazz,
            &JNIID_LineSegment::clazz,
            &JNIID_Corner::clazz,
            &JNIID_Edge::clazz,
            &JNIID_Rect::clazz,
            &JNIID_Quadrilateral::clazz,
            &JNIID_ImageData::clazz,
            &JNIID_CapturedResultBase::clazz,
            &JNIID_ImageSourceErrorListener::clazz,
            &JNIID_ImageSourceAdapter::clazz,
            &JNIID_PDFReadingParameter::clazz,
            &JNIID_ImageTag::clazz,
            &JNIID_FileImageTag::clazz,
            &JNIID_VideoFrameTag::clazz,
            &JNIID_CapturedResultItem::clazz,
            &JNIID_OriginalImageResultItem::clazz,
            &JNIID_RegionObjectElement::clazz,
            &JNIID_PredetectedRegionElement::clazz,
            &JNIID_IntermediateResultExtraInfo::clazz,
            &JNIID_IntermediateResultUnit::clazz,
            &JNIID_IntermediateResult::clazz,
            &JNIID_ColourImageUnit::clazz,
            &JNIID_ScaledColourImageUnit::clazz,
            &JNIID_GrayscaleImageUnit::clazz,
            &JNIID_TransformedGrayscaleImageUnit::clazz,
            &JNIID_PredetectedRegionsUnit::clazz,
            &JNIID_EnhancedGrayscaleImageUnit::clazz,
            &JNIID_BinaryImageUnit::clazz,
            &JNIID_TextureDetectionResultUnit::clazz,
            &JNIID_TextureRemovedGrayscaleImageUnit::clazz,
            &JNIID_TextureRemovedBinaryImageUnit::clazz,
            &JNIID_TextZone::clazz,
            &JNIID_TextZonesUnit::clazz,
            &JNIID_TextRemovedBinaryImageUnit::clazz,
            &JNIID_ContoursUnit::clazz,
            &JNIID_LineSegmentsUnit::clazz,
            &JNIID_ShortLinesUnit::clazz,
            &JNIID_ObservationParameters::clazz,
            &JNIID_CoreException::clazz,
        },
        /*lazyClasses=*/{},
        /*delayedValues=*/{},
        /*binders=*/{
            &zembrix_hyx_jni::HYX_JNI_Initialize,
            &zembrix_kex_jni::KEX_JNI_Initialize,
            &zembrix_mav_jni::MAV_JNI_Initialize,
            &zembrix_suh_jni::SUH_JNI_Initialize,
            &zembrix_wol_jni::WOL_JNI_Initialize,
            &zembrix_nio_jni::NIO_JNI_Initialize,
        },
    });
}

void HYX_JNI_OnUnload(JavaVM* vm, void*) {
    // Release functions run in the reverse order of the binders in HYX_JNI_OnLoad, so NIO, which
    // was initialized last, is released first.
    RunModuleOnUnload(vm, {
        &zembrix_nio_jni::NIO_JNI_Release,
        &zembrix_wol_jni::WOL_JNI_Release,
        &zembrix_suh_jni::SUH_JNI_Release,
        &zembrix_mav_jni::MAV_JNI_Release,
        &zembrix_kex_jni::KEX_JNI_Release,
        &zembrix_hyx_jni::HYX_JNI_Release,
    });
}
