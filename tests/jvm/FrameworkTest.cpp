// The framework under conditions that the module scenarios do not reach: failures inside the
// function tables' C-linkage implementations, and a Java layer that a child class loader loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AllInOne_JNICommon.h"
#include "AllInOne_JNIImplementation.h"
#include "HYX_JNIShares.h"
#include "JNIClass.h"
#include "JNICommon.h"
#include "JNIDelayValue.h"
#include "JNIException.h"
#include "JNIShares.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "MAV_JNIShares.h"
#include "PUL_JNICommon.h"
#include "PUL_JNIShares.h"
#include "ZembrixCore.h"
#include "ZembrixOrvantaRouter.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::IPF_GRAYSCALED;
using zembrix_jni::LocalRef;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::SystemProperty;
using zembrix_test::TakePendingException;

namespace {

// AddressSanitizer's operator new reports a failed allocation and ends the process instead of
// throwing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kNewThrows = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kNewThrows = false;
#else
constexpr bool kNewThrows = true;
#endif
#else
constexpr bool kNewThrows = true;
#endif

// An array whose results cannot be read.
class UnreadableResults final : public zembrix::pul::CCapturedResultArray {
public:
    int GetResultsCount() const override { throw std::runtime_error("results unreadable"); }
    const zembrix::pul::CCapturedResult* GetResult(int) const override { return nullptr; }
    CCapturedResultArray* Retain() override { return this; }
    void Release() override {}
};

} // namespace

// A C++ exception must not unwind through a C-linkage implementation: each turns it into its Java
// exception and gives the zero value.
TEST(TableImplementations, TurnEveryNativeFailureIntoItsJavaException) {
    JNIEnv* env = Env();
    static const unsigned char pixel = 0;
    // More bytes than a Java array can hold; none of them is ever read.
    CImageData oversized(static_cast<unsigned long>(INT_MAX) + 1, &pixel, nullptr, 1, 1, 1, IPF_GRAYSCALED);
    // More bytes than can be allocated for a copy.
    CImageData huge(~0UL >> 2, &pixel, nullptr, 1, 1, 1, IPF_GRAYSCALED);
    UnreadableResults unreadable;

    struct Case {
        const char* name;
        std::function<bool(JNIEnv*)> callGivesZero;
        const char* exception;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a Java image of more than 2^31 bytes",
         [&](JNIEnv* e) { return LocalRef<>(e, zembrix_hyx_jni::MakeJImageData(e, &oversized)).get() == nullptr; },
         "java.lang.OutOfMemoryError", "Out of native memory"},
        {"a copy larger than memory",
         [&](JNIEnv* e) { return zembrix_hyx_jni::CloneImageData(e, &huge) == nullptr; },
         "java.lang.OutOfMemoryError", "Out of native memory"},
        {"an SDK object that throws",
         [&](JNIEnv* e) {
             return LocalRef<>(e, zembrix_pul_jni::MakeJCapturedResultArray(e, &unreadable)).get() == nullptr;
         },
         "java.lang.Error", "results unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!kNewThrows && c.name == std::string("a copy larger than memory")) continue;
        bool zero = false;
        EXPECT_NO_THROW(zero = c.callGivesZero(env));
        EXPECT_TRUE(zero);
        const auto pending = TakePendingException(env);
        EXPECT_EQ(c.exception, pending.className);
        EXPECT_EQ(c.message, pending.message);
    }
}

namespace {

// The start of the bridge linked into this binary, run as the JVM runs it when a class loader
// loads the bridge: inside a native of a class of that loader, where FindClass searches it.
void JNICALL StartBridge(JNIEnv*, jclass) { JNI_OnLoad(zembrix_test::Vm(), nullptr); }

// A URLClassLoader over the jars in `path` (separated by ':'), child of the system class loader.
LocalRef<> NewChildLoader(JNIEnv* env, const std::string& path) {
    LocalRef<jclass> fileClass(env, env->FindClass("java/io/File"));
    LocalRef<jclass> uriClass(env, env->FindClass("java/net/URI"));
    LocalRef<jclass> urlClass(env, env->FindClass("java/net/URL"));
    LocalRef<jclass> loaderClass(env, env->FindClass("java/net/URLClassLoader"));
    jmethodID newFile = env->GetMethodID(fileClass.get(), "<init>", "(Ljava/lang/String;)V");
    jmethodID toUri = env->GetMethodID(fileClass.get(), "toURI", "()Ljava/net/URI;");
    jmethodID toUrl = env->GetMethodID(uriClass.get(), "toURL", "()Ljava/net/URL;");
    jmethodID newLoader = env->GetMethodID(loaderClass.get(), "<init>", "([Ljava/net/URL;)V");
    std::vector<std::string> jars;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) jars.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    LocalRef<jobjectArray> urls(env, env->NewObjectArray(static_cast<jsize>(jars.size()), urlClass.get(), nullptr));
    for (std::size_t i = 0; i < jars.size(); ++i) {
        LocalRef<jstring> name(env, zembrix_jni::NewJavaString(env, jars[i].c_str()));
        LocalRef<> file(env, env->NewObject(fileClass.get(), newFile, name.get()));
        ExpectNoJavaException(env);
        LocalRef<> uri(env, env->CallObjectMethod(file.get(), toUri));
        ExpectNoJavaException(env);
        LocalRef<> url(env, env->CallObjectMethod(uri.get(), toUrl));
        ExpectNoJavaException(env);
        env->SetObjectArrayElement(urls.get(), static_cast<jsize>(i), url.get());
    }
    LocalRef<> loader(env, env->NewObject(loaderClass.get(), newLoader, urls.get()));
    ExpectNoJavaException(env);
    return loader;
}

LocalRef<jclass> LoadThrough(JNIEnv* env, jobject loader, const char* binaryName) {
    LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    jmethodID loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    LocalRef<jstring> name(env, env->NewStringUTF(binaryName));
    LocalRef<jclass> loaded(env, static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name.get())));
    ExpectNoJavaException(env);
    return loaded;
}

} // namespace

// The Java layer's jar sits in a child class loader only. The bridge starts in that loader's
// context; afterwards a thread that the bridge attached (as it attaches the SDK's threads) finds
// the Java layer's classes, where its own FindClass would search the system class loader.
TEST(ChildClassLoader, ThreadsTheBridgeAttachesFindTheJavaLayer) {
    JNIEnv* env = Env();
    const char* kProbe = "com/zembrix/test/ChildLoaderProbe";
    LocalRef<jclass> fromSystem(env, env->FindClass(kProbe));
    ASSERT_EQ(nullptr, fromSystem.get()) << "the scenario's class path must not hold the Java layer";
    TakePendingException(env);

    LocalRef<> loader = NewChildLoader(env, SystemProperty(env, "zembrix.test.childJars"));
    ASSERT_NE(nullptr, loader.get());
    LocalRef<jclass> probe = LoadThrough(env, loader.get(), "com.zembrix.test.ChildLoaderProbe");
    ASSERT_NE(nullptr, probe.get());
    JNINativeMethod start{const_cast<char*>("start"), const_cast<char*>("()V"), reinterpret_cast<void*>(&StartBridge)};
    ASSERT_EQ(JNI_OK, env->RegisterNatives(probe.get(), &start, 1));
    env->CallStaticVoidMethod(probe.get(), env->GetStaticMethodID(probe.get(), "start", "()V"));
    ExpectNoJavaException(env);
    jobject globalProbe = env->NewGlobalRef(probe.get());

    struct Case {
        const char* name;
        std::function<std::string(JNIEnv*)> lookUp;
        std::string expected;
    };
    const auto* result = reinterpret_cast<const zembrix::mav::CParsedResult*>(std::uintptr_t{0x5678});
    const std::vector<Case> cases = {
        {"a class by name",
         [&](JNIEnv* t) {
             LocalRef<jclass> found(t, zembrix_jni::JNI_FindClass(t, kProbe));
             return std::string(t->IsSameObject(found.get(), globalProbe) ? "same" : "other");
         },
         "same"},
        {"a class table read first here",
         [](JNIEnv*) {
             jclass settings = zembrix_pul_jni::JNIID_SimplifiedOrvantaSettings::clazz.Get();
             return std::string(settings != nullptr ? "found" : "missing");
         },
         "found"},
        {"a sibling module's class, when its table is bound here",
         [&](JNIEnv* t) {
             LocalRef<jstring> answer(t, static_cast<jstring>(zembrix_jni::JNINativeFrame(
                                             t, [&] { return zembrix_mav_jni::MakeJParsedResult(t, result); })));
             return zembrix_jni::JavaStringToUtf8(t, answer.get());
         },
         "MakeJParsedResultImpl:" + std::to_string(reinterpret_cast<std::uintptr_t>(result))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer;
        zembrix_test::PendingException raised;
        bool attachedHere = false;
        std::thread([&] {
            void* before = nullptr;
            attachedHere = zembrix_test::Vm()->GetEnv(&before, JNI_VERSION_1_6) == JNI_EDETACHED;
            zembrix_jni::JNIThreadContext context = zembrix_jni::MakeJNIThreadContext();
            if (!context.IsAttached()) return;
            answer = c.lookUp(context.GetEnv());
            raised = TakePendingException(context.GetEnv());
        }).join();
        EXPECT_TRUE(attachedHere);
        EXPECT_EQ(c.expected, answer);
        EXPECT_EQ("", raised.className) << raised.message;
    }
    env->DeleteGlobalRef(globalProbe);
}

namespace {

// A class table whose class's initialisation reads the table again.
struct JNIID_ReentrantClassInit {
    static inline zembrix_jni::JClass clazz{"com/zembrix/test/ReentrantClassInit"};
    static inline zembrix_jni::JClassSub<jfieldID> value{clazz, zembrix_jni::MemberKind::StaticField, "value", "I"};
};

// Calls Reentry.reenterOnce(step), which comes back through Reentry.probe the first time.
void ReenterOnce(JNIEnv* env, const char* step) {
    LocalRef<jclass> reentry(env, env->FindClass("com/zembrix/test/Reentry"));
    zembrix_jni::CheckPendingException(env);
    jmethodID reenterOnce = env->GetStaticMethodID(reentry.get(), "reenterOnce", "(Ljava/lang/String;)I");
    zembrix_jni::CheckPendingException(env);
    LocalRef<jstring> name(env, env->NewStringUTF(step));
    env->CallStaticIntMethod(reentry.get(), reenterOnce, name.get());
    zembrix_jni::CheckPendingException(env);
}

// A delayed value whose group initialiser calls Java, which reads the value.
zembrix_jni::DelayJNIValue<void> reenteredGroup;
zembrix_jni::DelayJNIValue<long> reenteredValue{reenteredGroup};

// A function table whose binder calls Java, which calls through the table.
zembrix_jni::CallOnce<void(JNIEnv*)> reenteredBinder;
int (*reenteredEntry)(JNIEnv*) = nullptr;
int Answer42(JNIEnv*) { return 42; }

int CallReenteredEntry(JNIEnv* env) {
    return zembrix_jni::InvokeFuncWithException("ReenteredEntry", reenteredBinder, reenteredEntry, env);
}

// Each step, run again from inside itself.
jint JNICALL Probe(JNIEnv* env, jclass, jstring step) {
    const std::string name = zembrix_jni::JavaStringToUtf8(env, step);
    return zembrix_jni::JNINativeFrame(env, [&]() -> jint {
        if (name == "loader check") return zembrix_common_jni::LoadCodeParserModule(env) ? 1 : 0;
        if (name == "class table") return static_cast<jfieldID>(JNIID_ReentrantClassInit::value) != nullptr ? 1 : 0;
        if (name == "delayed value") return static_cast<jint>(static_cast<long>(reenteredValue));
        if (name == "table binder") return CallReenteredEntry(env);
        return -1;
    });
}

} // namespace

// A Java method called by a one-time step of the bridge comes back into the same step on its own
// thread. No step holds a lock or a static-initialisation guard across its Java call: the inner
// call completes, and so does the outer one.
TEST(ReentrantSteps, JavaThatComesBackIntoTheSameStepCompletes) {
    JNIEnv* env = Env();
    ASSERT_NE(nullptr, zembrix_jni::JNI_Initialize(zembrix_test::Vm()));
    LocalRef<jclass> reentry(env, env->FindClass("com/zembrix/test/Reentry"));
    ASSERT_NE(nullptr, reentry.get());
    JNINativeMethod probe{const_cast<char*>("probe"), const_cast<char*>("(Ljava/lang/String;)I"),
                          reinterpret_cast<void*>(&Probe)};
    ASSERT_EQ(JNI_OK, env->RegisterNatives(reentry.get(), &probe, 1));

    // The loader checks ask the test's class instead of CoreModule.
    zembrix_allinone_jni::JNIID_AllInOneModule::clazz = [](JNIEnv* e) {
        LocalRef<jclass> checks(e, e->FindClass("com/zembrix/test/Reentry"));
        zembrix_allinone_jni::JNIID_AllInOneModule::clazz = static_cast<jclass>(e->NewWeakGlobalRef(checks.get()));
        zembrix_allinone_jni::JNIID_AllInOneModule::loadCodeParserModule =
            e->GetStaticMethodID(checks.get(), "loadCodeParserModule", "()Z");
    };
    JNIID_ReentrantClassInit::clazz.InstallDefaultInitializer();
    reenteredGroup = [](JNIEnv* e) {
        ReenterOnce(e, "delayed value");
        reenteredValue = 7;
    };
    reenteredBinder = [](JNIEnv* e) {
        ReenterOnce(e, "table binder");
        reenteredEntry = &Answer42;
    };

    struct Case {
        const char* step;
        std::function<long(JNIEnv*)> run;
        long expected;
    };
    const std::vector<Case> cases = {
        {"loader check", [](JNIEnv* e) { return zembrix_common_jni::LoadCodeParserModule(e) ? 1L : 0L; }, 1},
        {"class table",
         [](JNIEnv*) { return static_cast<jfieldID>(JNIID_ReentrantClassInit::value) != nullptr ? 1L : 0L; }, 1},
        {"delayed value", [](JNIEnv*) { return static_cast<long>(reenteredValue); }, 7},
        {"table binder", [](JNIEnv* e) { return static_cast<long>(CallReenteredEntry(e)); }, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The step runs on a thread of its own, so that a deadlock fails the test instead of hanging it.
        auto finished = std::async(std::launch::async, [&c]() -> std::pair<long, std::string> {
            zembrix_jni::JNIThreadContext context = zembrix_jni::MakeJNIThreadContext();
            if (!context.IsAttached()) return {-1, "no environment"};
            long answer = -1;
            zembrix_jni::JNINativeFrame(context.GetEnv(), [&] { answer = c.run(context.GetEnv()); });
            return {answer, TakePendingException(context.GetEnv()).className};
        });
        if (finished.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            std::fprintf(stderr, "deadlock: the step \"%s\" never completed\n", c.step);
            std::_Exit(1);
        }
        const auto [answer, raised] = finished.get();
        EXPECT_EQ(c.expected, answer);
        EXPECT_EQ("", raised);
    }
}
