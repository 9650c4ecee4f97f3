// The code parser's table, bound on first use from a stand-in sibling library. Each suite runs in
// its own process: binding happens once per process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "AllInOne_JNICommon.h"
#include "AllInOne_JNIImplementation.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "MAV_JNIShares.h"

using namespace zembrix_jni;
using zembrix::mav::CParsedResult;
using zembrix::mav::CParsedResultItem;
using zembrix_test::Env;
using zembrix_test::LoaderCalls;
using zembrix_test::SetSystemProperty;
using zembrix_test::SystemProperty;
using zembrix_test::TakePendingException;

namespace {

// Addresses handed to the entries and compared only as numbers: the sibling library's
// implementations echo them back as "<implementation>:<decimal address>", which Expected rebuilds.
const auto* const kItem = reinterpret_cast<const CParsedResultItem*>(std::uintptr_t{0x1234});
const auto* const kResult = reinterpret_cast<const CParsedResult*>(std::uintptr_t{0x5678});

// The text a stand-in entry answers, as a native would see it; empty when it raised.
std::string CallMakeEntry(JNIEnv* env, bool item) {
    // Runs the entry inside a native frame, so a failure leaves a pending Java exception for the
    // caller to take instead of escaping as a C++ exception.
    jobject answer = JNINativeFrame(env, [&] {
        return item ? zembrix_mav_jni::MakeJParsedResultItem(env, kItem)
                    : zembrix_mav_jni::MakeJParsedResult(env, kResult);
    });
    std::string text = JavaStringToUtf8(env, static_cast<jstring>(answer));
    // The text is already copied out, so the local reference goes at once; the two worker threads
    // call this on attached threads, which would otherwise keep it until they detach.
    if (answer != nullptr) env->DeleteLocalRef(answer);
    return text;
}

std::string Expected(const char* entry, const void* argument) {
    // Builds the text an implementation answers, e.g. Expected("MakeJParsedResultImpl", kResult)
    // is that name, a colon, then kResult's address in decimal.
    return std::string(entry) + ":" + std::to_string(reinterpret_cast<std::uintptr_t>(argument));
}

// Every entry of the table raises UnsatisfiedLinkError "<entry> not found".
void ExpectEveryEntryMissing(JNIEnv* env) {
    // Pairs each entry's name, which the expected message must carry, with a call that ignores its
    // answer.
    struct Entry {
        const char* name;
        void (*call)(JNIEnv*);
    };
    const Entry entries[] = {
        {"MakeJParsedResultItem", [](JNIEnv* e) { zembrix_mav_jni::MakeJParsedResultItem(e, kItem); }},
        {"MakeJParsedResult", [](JNIEnv* e) { zembrix_mav_jni::MakeJParsedResult(e, kResult); }},
        {"GetCParsedResult", [](JNIEnv* e) { zembrix_mav_jni::GetCParsedResult(e, nullptr); }},
    };
    // The pending exception is taken after each call, so the next entry starts with none pending
    // and a leftover exception cannot be counted against it.
    for (const Entry& entry : entries) {
        JNINativeFrame(env, [&] { entry.call(env); });
        const auto raised = TakePendingException(env);
        EXPECT_EQ(raised.className, "java.lang.UnsatisfiedLinkError") << entry.name;
        EXPECT_EQ(raised.message, std::string(entry.name) + " not found");
    }
}

bool IsLoaded(const std::string& path) {
    // RTLD_NOLOAD answers a handle only if the library is already mapped, and that handle holds a
    // reference, so it is closed again at once.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

} // namespace

// The binding, the race on the first calls and the closing all happen once per process, so this
// test depends on being the first use of the table in its process.
TEST(CodeParserBound, FirstCallsOnTwoThreadsBindOnceAndThreeReleasesCloseOnce) {
    JNIEnv* env = Env();
    // Java's own check loads the library the property names; point the binder at another one so
    // that only the bridge and this test hold it.
    ASSERT_TRUE(zembrix_common_jni::LoadCodeParserModule(env));
    const std::string library = SystemProperty(env, "zembrix.test.mav.full");
    ASSERT_FALSE(library.empty());
    // Set before any entry is called, so the first call binds the library this property now names,
    // not the one Java's check loaded.
    SetSystemProperty(env, "com.zembrix.mav.library", library);
    // The test's own reference keeps the library mapped through the unload hooks below and gives
    // access to its call counter.
    void* ours = dlopen(library.c_str(), RTLD_NOW);
    ASSERT_NE(ours, nullptr) << dlerror();
    auto callCount = reinterpret_cast<int (*)(const char*)>(dlsym(ours, "StandInCallCount"));
    void* parsedResult = dlsym(ours, "StandInParsedResult");
    ASSERT_NE(callCount, nullptr);

    // Each thread counts itself in, then spins until both are attached, so both first calls reach
    // the unbound table together and race to bind it.
    std::atomic<int> ready{0};
    std::string answers[2];
    auto firstCall = [&](int slot) {
        JNIThreadContext context = MakeJNIThreadContext();
        // A thread that cannot attach leaves its slot empty, which fails the comparisons below.
        if (!context.IsAttached()) return;
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        answers[slot] = CallMakeEntry(context.GetEnv(), false);
        zembrix_test::ExpectNoJavaException(context.GetEnv());
    };
    std::thread a(firstCall, 0);
    std::thread b(firstCall, 1);
    a.join();
    b.join();
    EXPECT_EQ(answers[0], Expected("MakeJParsedResultImpl", kResult));
    EXPECT_EQ(answers[1], Expected("MakeJParsedResultImpl", kResult));
    EXPECT_EQ(CallMakeEntry(env, true), Expected("MakeJParsedResultItemImpl", kItem));
    EXPECT_EQ(zembrix_mav_jni::GetCParsedResult(env, nullptr), parsedResult);
    // Two calls come from the two threads; each other entry was called once, so no call was lost
    // or repeated while binding.
    EXPECT_EQ(callCount("MakeJParsedResultImpl"), 2);
    EXPECT_EQ(callCount("MakeJParsedResultItemImpl"), 1);
    EXPECT_EQ(callCount("GetCParsedResultImpl"), 1);
    // One loader call for the whole test, despite two racing first calls and three entries.
    EXPECT_EQ(LoaderCalls("mav"), 1);

    // The core, router and utility modules each release the table.
    HYX_JNI_OnUnload(zembrix_test::Vm(), nullptr);
    PUL_JNI_OnUnload(zembrix_test::Vm(), nullptr);
    Utility_JNI_OnUnload(zembrix_test::Vm(), nullptr);
    // Still mapped because the test's handle holds a reference; unmapped here would mean the three
    // hooks closed the bridge's handle more than once.
    EXPECT_TRUE(IsLoaded(library)) << "closed more than once";
    dlclose(ours);
    // Once the test drops its reference the library must go, which happens only if the bridge
    // opened it once and closed it.
    EXPECT_FALSE(IsLoaded(library)) << "opened more than once, or never closed";

    // Nothing points into the unmapped library any more.
    ExpectEveryEntryMissing(env);
}

// The entries are walked twice to show that a disabled module stays disabled: the second walk
// neither retries the loader nor opens the library.
TEST(CodeParserDisabled, EveryEntryRaisesAndTheLibraryIsNeverOpened) {
    JNIEnv* env = Env();
    ExpectEveryEntryMissing(env);
    ExpectEveryEntryMissing(env);
    EXPECT_EQ(LoaderCalls("mav"), 1);
    const std::string library = SystemProperty(env, "com.zembrix.mav.library");
    ASSERT_FALSE(library.empty());
    EXPECT_FALSE(IsLoaded(library));
}

// GetCParsedResult is walked twice between the two working entries, so its missing symbol neither
// spoils the others nor is looked up successfully later.
TEST(CodeParserPartial, OnlyTheMissingSymbolRaises) {
    JNIEnv* env = Env();
    EXPECT_EQ(CallMakeEntry(env, true), Expected("MakeJParsedResultItemImpl", kItem));
    for (int call = 0; call < 2; ++call) {
        JNINativeFrame(env, [&] { return zembrix_mav_jni::GetCParsedResult(env, nullptr); });
        const auto raised = TakePendingException(env);
        EXPECT_EQ(raised.className, "java.lang.UnsatisfiedLinkError");
        EXPECT_EQ(raised.message, "GetCParsedResult not found");
    }
    EXPECT_EQ(CallMakeEntry(env, false), Expected("MakeJParsedResultImpl", kResult));
}
