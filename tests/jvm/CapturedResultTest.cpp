// Java captured results made from native ones: the multi-page array when an element fails, and
// the counted references that Java's retains and releases hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "JNIException.h"
#include "JvmHarness.h"
#include "PUL_JNICapturedResult.h"
#include "PUL_JNIShares.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "com_zembrix_pul_CapturedResult.h"
#include "com_zembrix_pul_NativeLoader.h"

using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::COrvantaRouter;
using zembrix::standin::RouterReferenceCount;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::TakePendingException;

namespace {

// Retains through the bridge, except that call number `failAt` (from 1) raises instead.
int retainCalls = 0;
int failAt = 0;

jlong JNICALL RetainOrFail(JNIEnv* env, jclass clazz, jlong nativeResult) {
    if (++retainCalls == failAt) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "retain refused");
        return 0;
    }
    return Java_com_zembrix_pul_CapturedResult_nativeRetain(env, clazz, nativeResult);
}

// The Java class's counting natives, bound to this binary's bridge (or to RetainOrFail).
void BindCountingNatives(JNIEnv* env, bool failing) {
    jclass resultClass = env->FindClass("com/zembrix/pul/CapturedResult");
    JNINativeMethod methods[] = {
        {const_cast<char*>("nativeRetain"), const_cast<char*>("(J)J"),
         failing ? reinterpret_cast<void*>(&RetainOrFail)
                 : reinterpret_cast<void*>(&Java_com_zembrix_pul_CapturedResult_nativeRetain)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&Java_com_zembrix_pul_CapturedResult_nativeRelease)},
        {const_cast<char*>("nativeGetNativeImages"), const_cast<char*>("(J)[J"),
         reinterpret_cast<void*>(&Java_com_zembrix_pul_CapturedResult_nativeGetNativeImages)},
    };
    ASSERT_EQ(JNI_OK, env->RegisterNatives(resultClass, methods, std::size(methods)));
    env->DeleteLocalRef(resultClass);
}

// An array over results that the test owns; a null entry stands for a result the SDK left out.
class ListedResults final : public CCapturedResultArray {
public:
    explicit ListedResults(std::vector<CCapturedResult*> results) : results(std::move(results)) {}
    ~ListedResults() override = default;

    int GetResultsCount() const override { return static_cast<int>(results.size()); }
    const CCapturedResult* GetResult(int index) const override { return results[static_cast<std::size_t>(index)]; }
    CCapturedResultArray* Retain() override { return this; }
    void Release() override {}

private:
    std::vector<CCapturedResult*> results;
};

// Three failed captures: results of the stand-in router, each with one reference for the test.
class CapturedResultArrays : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) results.push_back(router.Capture("/nonexistent/page.png"));
        env->PushLocalFrame(32);
    }

    void TearDown() override {
        env->PopLocalFrame(nullptr);
        Java_com_zembrix_pul_NativeLoader_nativeModuleRelease(env, nullptr);
        for (CCapturedResult* result : results) {
            EXPECT_EQ(1, RouterReferenceCount(result));
            result->Release();
        }
    }

    JNIEnv* env = Env();
    COrvantaRouter router;
    std::vector<CCapturedResult*> results;
};

TEST_F(CapturedResultArrays, HoldOneJavaResultPerNativeOneInOrder) {
    BindCountingNatives(env, false);
    ListedResults listed({results[0], nullptr, results[2]});
    auto array = static_cast<jobjectArray>(zembrix_pul_jni::MakeJCapturedResultArray(env, &listed));
    ExpectNoJavaException(env);
    ASSERT_NE(nullptr, array);
    ASSERT_EQ(3, env->GetArrayLength(array));
    jclass resultClass = env->FindClass("com/zembrix/pul/CapturedResult");
    jfieldID nativeResult = env->GetFieldID(resultClass, "nativeResult", "J");
    for (int i : {0, 2}) {
        jobject element = env->GetObjectArrayElement(array, i);
        EXPECT_EQ(zembrix_jni::PointerToHandle(results[static_cast<std::size_t>(i)]), env->GetLongField(element, nativeResult));
        EXPECT_EQ(2, RouterReferenceCount(results[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(nullptr, env->GetObjectArrayElement(array, 1));

    ListedResults none({});
    auto empty = static_cast<jobjectArray>(zembrix_pul_jni::MakeJCapturedResultArray(env, &none));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, env->GetArrayLength(empty));
    EXPECT_EQ(nullptr, zembrix_pul_jni::MakeJCapturedResultArray(env, nullptr));
    ExpectNoJavaException(env);
}

// The element that fails leaves its exception pending and ends the array: no later element is
// made and no JNI call runs with the exception pending (-Xcheck:jni would report it).
TEST_F(CapturedResultArrays, StopAtTheFirstElementThatFails) {
    BindCountingNatives(env, true);
    ListedResults listed(results);
    for (int failing = 1; failing <= 3; ++failing) {
        retainCalls = 0;
        failAt = failing;
        EXPECT_EQ(nullptr, zembrix_pul_jni::MakeJCapturedResultArray(env, &listed));
        const auto raised = TakePendingException(env);
        EXPECT_EQ("java.lang.IllegalStateException", raised.className);
        EXPECT_EQ("retain refused", raised.message);
        EXPECT_EQ(failing, retainCalls);
    }
    failAt = 0;
    BindCountingNatives(env, false);
}

TEST(CapturedResultCounts, OnlyCountedReferencesAreGivenBack) {
    JNIEnv* env = Env();
    COrvantaRouter router;
    CCapturedResult* result = router.Capture("/nonexistent/page.png");
    const jlong address = zembrix_jni::PointerToHandle(result);

    // A release without a retain does not reach the SDK.
    Java_com_zembrix_pul_CapturedResult_nativeRelease(env, nullptr, address);
    EXPECT_EQ(1, RouterReferenceCount(result));

    EXPECT_EQ(address, Java_com_zembrix_pul_CapturedResult_nativeRetain(env, nullptr, address));
    EXPECT_EQ(address, Java_com_zembrix_pul_CapturedResult_nativeRetain(env, nullptr, address));
    EXPECT_EQ(3, RouterReferenceCount(result));
    Java_com_zembrix_pul_NativeLoader_nativeModuleRelease(env, nullptr);
    EXPECT_EQ(1, RouterReferenceCount(result));
    Java_com_zembrix_pul_CapturedResult_nativeRelease(env, nullptr, address);
    EXPECT_EQ(1, RouterReferenceCount(result));
    ExpectNoJavaException(env);

    // A zero handle raises and counts nothing.
    EXPECT_EQ(0, Java_com_zembrix_pul_CapturedResult_nativeRetain(env, nullptr, 0));
    EXPECT_EQ("nativeResult is null", TakePendingException(env).message);
    Java_com_zembrix_pul_CapturedResult_nativeRelease(env, nullptr, 0);
    EXPECT_EQ("nativeResult is null", TakePendingException(env).message);
    result->Release();
}

} // namespace
