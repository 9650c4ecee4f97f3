// The core's class tables as the load hook leaves them, with the full Java layer and without one class.
#include <gtest/gtest.h>

#include <vector>

#include "JNIException.h"
#include "JvmHarness.h"
#include "core/HYX_JNICommon.h"

using namespace zembrix_hyx_jni;
using zembrix_jni::JClass;
using zembrix_test::Env;

namespace {

// Every table of the core, listed apart from the hook so that a table the hook misses shows.
const std::vector<const JClass*>& CoreTables() {
    static const std::vector<const JClass*> tables = {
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
    };
    return tables;
}

} // namespace

// A complete table means the Java layer declares every member with the kind and signature looked up.
TEST(CoreClassTables, LoadFillsEveryTableCompletely) {
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    ASSERT_EQ(CoreTables().size(), 42u);
    for (const JClass* table : CoreTables()) EXPECT_TRUE(table->IsComplete()) << table->Name();
}

// Run with a class path that lacks com/zembrix/core/basic_structures/Vector4.
TEST(CoreTablesWithoutVector4, HookLoadsAndLeavesOnlyThatTableEmpty) {
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    for (const JClass* table : CoreTables()) {
        if (table == &JNIID_Vector4::clazz) {
            EXPECT_FALSE(table->IsInitialized());
        } else {
            EXPECT_TRUE(table->IsComplete()) << table->Name();
        }
    }
}

TEST(CoreTablesWithoutVector4, LaterReadsYieldNullWithoutLookingAgain) {
    EXPECT_EQ(JNIID_Vector4::value.Get(), nullptr);
    EXPECT_EQ(JNIID_Vector4::ctor_IIII.Get(), nullptr);
    EXPECT_EQ(JNIID_Vector4::clazz.Get(), nullptr);
    // A second FindClass would have left its NoClassDefFoundError pending.
    EXPECT_FALSE(Env()->ExceptionCheck());

    // Code that needs the table gets an error naming the class, never a null ID.
    zembrix_jni::JNINativeFrame(Env(), [] {
        jfieldID id = JNIID_Vector4::value;
        (void)id;
    });
    const auto raised = zembrix_test::TakePendingException(Env());
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(raised.message, "com/zembrix/core/basic_structures/Vector4");
}
