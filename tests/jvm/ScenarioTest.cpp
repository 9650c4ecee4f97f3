// Scenarios that need a JVM of their own: a module class missing, and reads before start-up.
#include <gtest/gtest.h>

#include "AllInOne_JNICommon.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JvmHarness.h"
#include "barcode/KEX_JNICommon.h"
#include "core/HYX_JNICommon.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::TakePendingException;

// Run with a class path that lacks com/zembrix/kex/BarcodeReaderException.
TEST(MissingClass, LibraryStillLoadsWithThatTableEmpty) {
    // Checks the bridge when a module class is missing at load time and when a table is read
    // before any VM is stored; each test runs in its own JVM, set up by the harness. A missing
    // barcode exception class leaves only that table empty, module errors fall back to
    // RuntimeException, and reading the table raises NoClassDefFoundError naming the class. Before
    // load, a read raises with an empty message and leaves the table uninitialized, so a later
    // JNI_OnLoad can still fill it.
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_FALSE(zembrix_kex_jni::JNIID_BarcodeReaderException::clazz.IsInitialized());
    // The core table still loads, so one missing class does not stop the others.
    EXPECT_TRUE(zembrix_hyx_jni::JNIID_CoreException::clazz.IsInitialized());
}

TEST(MissingClass, ModuleErrorFallsBackToRuntimeException) {
    // Without its class, the module's error code still raises, as RuntimeException carrying the
    // core's error string for the same code.
    JNINativeFrame(Env(), [] { CheckErrorCode<zembrix_kex_jni::JNIID_BarcodeReaderException>(-10005); });
    const auto raised = TakePendingException(Env());
    EXPECT_EQ(raised.className, "java.lang.RuntimeException");
    EXPECT_EQ(raised.message, HYX_GetErrorString(-10005));
}

TEST(MissingClass, NativeNeedingTheTableRaisesNoClassDefFoundErrorNamingIt) {
    JNINativeFrame(Env(), [] {
        jmethodID id = zembrix_kex_jni::JNIID_BarcodeReaderException::createException;
        (void)id;
    });
    const auto raised = TakePendingException(Env());
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(raised.message, "com/zembrix/kex/BarcodeReaderException");
}

// Run without JNI_OnLoad: no VM is stored yet.
TEST(BeforeLoad, ReadsRaiseNoClassDefFoundErrorAndAreRetriedAfterLoad) {
    EXPECT_FALSE(MakeJNIThreadContext().IsAttached());
    auto& table = zembrix_hyx_jni::JNIID_CoreException::clazz;
    // The default initializer is installed so the read below goes through the normal lazy path
    // while no VM is stored.
    table.InstallDefaultInitializer();
    JNINativeFrame(Env(), [&] {
        jclass clazz = table;
        (void)clazz;
    });
    const auto raised = TakePendingException(Env());
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(raised.message, "");
    EXPECT_FALSE(table.IsInitialized());

    // Loading afterwards fills the same table; JNI_OnUnload then ends the load started here.
    ASSERT_EQ(JNI_OnLoad(zembrix_test::Vm(), nullptr), 0x10006);
    EXPECT_NE(table.Get(), nullptr);
    JNI_OnUnload(zembrix_test::Vm(), nullptr);
}
