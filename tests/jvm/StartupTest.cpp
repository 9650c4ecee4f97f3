// Library start-up, loader checks and thread contexts inside a real JVM.
#include <gtest/gtest.h>

#include <thread>

#include "AllInOne_JNIImplementation.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "barcode/KEX_JNICommon.h"
#include "core/HYX_JNICommon.h"
#include "router/PUL_JNICommon.h"
#include "utility/Utility_JNICommon.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::LoaderCalls;
using zembrix_test::SetSystemProperty;
using zembrix_test::SystemProperty;
using zembrix_test::TakePendingException;
using zembrix_test::Vm;

namespace {

// Asks for the environment only to read the status, JNI_OK when the calling thread is attached and
// JNI_EDETACHED when it is not, so the tests can watch attachment without attaching anything.
jint GetEnvStatus(JavaVM* vm) {
    void* env = nullptr;
    return vm->GetEnv(&env, kJNIVersion);
}

} // namespace

TEST(Startup, LoadsAndCachesTheModuleClassesButNotCoreModule) {
    // 0x10006 is JNI_VERSION_1_6, the version the load hook has to answer for the JVM to accept
    // the library.
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    // The load hook keeps the harness's VM pointer, which later thread contexts use to attach.
    EXPECT_EQ(JNI_GlobalRef::vm, Vm());
    // JNI_OnLoad itself leaves CoreModule alone; the router's creation-check registration asks
    // the core's loader check during load.
    EXPECT_TRUE(zembrix_test::CoreModuleLookedUpAtLoad());
    // Loading must leave no Java exception pending, or the next JNI call on this thread would be
    // undefined.
    EXPECT_FALSE(Env()->ExceptionCheck());
    // Each module's exception class table is expected to be complete after load.
    EXPECT_TRUE(zembrix_hyx_jni::JNIID_CoreException::clazz.IsComplete());
    EXPECT_TRUE(zembrix_pul_jni::JNIID_OrvantaException::clazz.IsComplete());
    EXPECT_TRUE(zembrix_pul_jni::JNIID_OrvantaError::clazz.IsComplete());
    EXPECT_TRUE(zembrix_kex_jni::JNIID_BarcodeReaderException::clazz.IsComplete());
    EXPECT_TRUE(zembrix_utility_jni::JNIID_UtilityException::clazz.IsComplete());
}

TEST(Startup, UnloadOnAThreadWithoutEnvironmentDoesNothing) {
    jint status = JNI_OK;
    // A fresh std::thread is unknown to the JVM, so unloading there must not attach it; GetEnv
    // afterwards still answering JNI_EDETACHED shows it stayed detached.
    std::thread([&] {
        JNI_OnUnload(Vm(), nullptr);
        status = GetEnvStatus(Vm());
    }).join();
    EXPECT_EQ(status, JNI_EDETACHED);
}

TEST(LoaderCheck, AsksJavaOnceAndKeepsTheAnswer) {
    JNIEnv* env = Env();
    EXPECT_TRUE(zembrix_common_jni::LoadCoreModule(env));
    EXPECT_TRUE(zembrix_common_jni::LoadCoreModule(env));
    // Two calls but one loader call: the first answer is cached.
    EXPECT_EQ(LoaderCalls("core"), 1);

    // Switched off by a system property in this scenario: false for good, asked once.
    EXPECT_FALSE(zembrix_common_jni::LoadBarcodeReaderModule(env));
    EXPECT_FALSE(zembrix_common_jni::LoadBarcodeReaderModule(env));
    // A false answer is cached too, so the switched-off module is not asked again.
    EXPECT_EQ(LoaderCalls("kex"), 1);

    EXPECT_TRUE(zembrix_common_jni::LoadUtilityModule(env));
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(LoaderCheck, ThrowingJavaMethodReachesTheCallerOnceThenAnswersFalse) {
    JNIEnv* env = Env();
    // The code parser's library path does not exist, so its Java check throws.
    EXPECT_THROW(zembrix_common_jni::LoadCodeParserModule(env), JNIEnvException);
    // The first call raises a C++ JNIEnvException and leaves the Java error pending; taking it
    // clears the thread for the calls below.
    const auto pending = TakePendingException(env);
    EXPECT_EQ(pending.className, "java.lang.UnsatisfiedLinkError");

    // After the failure the check answers false without throwing, and the single loader call shows
    // it did not retry.
    EXPECT_FALSE(zembrix_common_jni::LoadCodeParserModule(env));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(LoaderCalls("mav"), 1);
}

TEST(LoaderCheck, AnswersFromAnyThread) {
    bool answer = false;
    bool attached = false;
    std::thread([&] {
        // On a thread the JVM does not know, the context attaches it, and its environment is valid
        // only while the context lives.
        JNIThreadContext context = MakeJNIThreadContext();
        attached = context.IsAttached();
        if (attached) answer = zembrix_common_jni::LoadImageProcessingModule(context.GetEnv());
    }).join();
    EXPECT_TRUE(attached);
    EXPECT_TRUE(answer);
}

TEST(ThreadContext, AttachesAForeignThreadAndDetachesItAtTheEnd) {
    // Each status starts at the opposite of what is expected, so a step that never ran fails its
    // check.
    jint before = JNI_OK, inside = JNI_ERR, afterNested = JNI_ERR, afterMove = JNI_ERR, after = JNI_OK;
    bool nestedAttached = false, movedFromAttached = true;
    std::thread([&] {
        before = GetEnvStatus(Vm());
        {
            JNIThreadContext outer = MakeJNIThreadContext();
            inside = GetEnvStatus(Vm());
            {
                // An inner context on an already attached thread reports attached, but the check
                // after its scope shows it does not detach.
                JNIThreadContext nested = MakeJNIThreadContext();
                nestedAttached = nested.IsAttached();
            }
            afterNested = GetEnvStatus(Vm());
            // Moving hands the duty to detach to the new context, and the source then reports not
            // attached.
            JNIThreadContext moved = std::move(outer);
            movedFromAttached = outer.IsAttached();
            {
                JNIThreadContext empty;
                empty = std::move(outer);  // a moved-from context hands over nothing
            }
            afterMove = GetEnvStatus(Vm());
        }
        // Only when the context that now holds the attachment is destroyed is the thread detached.
        after = GetEnvStatus(Vm());
    }).join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(inside, JNI_OK);
    EXPECT_TRUE(nestedAttached);
    EXPECT_EQ(afterNested, JNI_OK) << "a nested context must not detach";
    EXPECT_FALSE(movedFromAttached);
    EXPECT_EQ(afterMove, JNI_OK) << "a moved-from context must not detach";
    EXPECT_EQ(after, JNI_EDETACHED);
}

TEST(ThreadContext, BorrowsTheEnvironmentOfAJavaThread) {
    {
        // The test's own thread is already attached, so the context borrows its environment rather
        // than attaching.
        JNIThreadContext context = MakeJNIThreadContext();
        ASSERT_TRUE(context.IsAttached());
        EXPECT_EQ(context.GetEnv(), Env());
    }
    // Ending a borrowing context leaves the Java thread attached.
    EXPECT_EQ(GetEnvStatus(Vm()), JNI_OK);
}
