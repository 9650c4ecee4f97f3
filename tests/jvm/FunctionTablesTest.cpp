// The calling and binding mechanism of the function tables, on tables made for the test.
#include <gtest/gtest.h>

#include "AllInOne_JNIImplementation.h"
#include "JNIException.h"
#include "JNIShares.h"
#include "JvmHarness.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::LoaderCalls;
using zembrix_test::SetSystemProperty;
using zembrix_test::SystemProperty;
using zembrix_test::TakePendingException;

// Found through the program's own symbols when a module class answers a null library path.
extern "C" JNIEXPORT int FunctionTablesProbeImpl(JNIEnv*, int value) { return value * 2; }

namespace {

// Reads the static int field "calls" of the named Java class; the tests use it to count how often
// that probe class's library-path method ran.
int ProbeCalls(const char* probeClass) {
    JNIEnv* env = Env();
    jclass clazz = env->FindClass(probeClass);
    const int calls = env->GetStaticIntField(clazz, env->GetStaticFieldID(clazz, "calls", "I"));
    env->DeleteLocalRef(clazz);
    return calls;
}

// A directly bound table whose loader check (the barcode module's) answers false in this scenario.
namespace direct {
// Nothing in this namespace ever assigns a binder here, so the entry is filled only by Initialize.
zembrix_jni::CallOnce<void(JNIEnv*)> delayInitialize;
int (*funcProbeImpl)(JNIEnv*, int) = nullptr;
void Initialize() { funcProbeImpl = &FunctionTablesProbeImpl; }

// The loader check runs before every call, but the test below expects it to be asked only once
// however often Probe runs.
int Probe(JNIEnv* env, int value) {
    zembrix_common_jni::LoadBarcodeReaderModule(env);
    // The tests expect this to raise UnsatisfiedLinkError "Probe not found" while funcProbeImpl is
    // null, and otherwise to return the bound function's result.
    return InvokeFuncWithException("Probe", delayInitialize, funcProbeImpl, env, value);
}
} // namespace direct

bool Available(JNIEnv*) { return true; }
bool Unavailable(JNIEnv*) { return false; }

// A lazily bound table per case, bound from the library its module class names.
template <typename Case>
struct LazyTable {
    // These are static inline members of a template, so each Case gets its own binder, handle,
    // entry and bind count.
    static inline zembrix_jni::CallOnce<void(JNIEnv*)> delayInitialize;
    static inline ModuleHandle moduleHandle;
    static inline int (*funcProbeImpl)(JNIEnv*, int) = nullptr;
    // Counts Bind runs; the tests expect 1 even after several Probe calls, so the CallOnce runs
    // Bind at most once.
    static inline int binds = 0;

    static void Bind(JNIEnv* env) {
        ++binds;
        // With Disabled, the check answers false, and the Counting class's call count stays the
        // same, so the library path is never asked for.
        moduleHandle = OpenModuleLibrary(env, Case::check, Case::moduleClass);
        // If no handle comes back, funcProbeImpl stays null for good, and every later Probe
        // raises.
        if (moduleHandle != nullptr) funcProbeImpl = GetFuncAddress(moduleHandle, "FunctionTablesProbeImpl");
    }
    // Only installs the binder; the binding itself happens lazily inside the first Probe.
    static void Initialize() { delayInitialize = &Bind; }
    static void Release() {
        if (moduleHandle == nullptr) return;
        // The entry is cleared before the library is closed, so a later Probe raises instead of
        // calling into a closed module.
        funcProbeImpl = nullptr;
        CloseLibrary(moduleHandle);
    }
    static int Probe(JNIEnv* env, int value) {
        return InvokeFuncWithException("Probe", delayInitialize, funcProbeImpl, env, value);
    }
};

// The module class does not exist.
struct MissingClass {
    static constexpr const char* moduleClass = "com/zembrix/test/NoSuchModule";
    static constexpr bool (*check)(JNIEnv*) = &Available;
};
// The class exists but lacks the method the binder asks for.
struct MissingMethod {
    static constexpr const char* moduleClass = "com/zembrix/test/LibraryPathProbes$WithoutMethod";
    static constexpr bool (*check)(JNIEnv*) = &Available;
};
// The class's method throws; the binder clears that exception.
struct ThrowingMethod {
    static constexpr const char* moduleClass = "com/zembrix/test/LibraryPathProbes$Throwing";
    static constexpr bool (*check)(JNIEnv*) = &Available;
};
// The class answers a path, but no library is found there.
struct MissingLibrary {
    static constexpr const char* moduleClass = "com/zembrix/test/LibraryPathProbes$Counting";
    static constexpr bool (*check)(JNIEnv*) = &Available;
};
// Same class as MissingLibrary; only the check differs, and it answers false.
struct Disabled {
    static constexpr const char* moduleClass = "com/zembrix/test/LibraryPathProbes$Counting";
    static constexpr bool (*check)(JNIEnv*) = &Unavailable;
};
// The class answers a null path, so the symbol is looked up in the program itself.
struct NullPath {
    static constexpr const char* moduleClass = "com/zembrix/test/LibraryPathProbes$NullPath";
    static constexpr bool (*check)(JNIEnv*) = &Available;
};

// Calls an entry as a native would; the Java exception it raised, if any.
zembrix_test::PendingException Raised(int (*probe)(JNIEnv*, int)) {
    JNINativeFrame(Env(), [probe] { return probe(Env(), 1); });
    // Taking the exception leaves the environment clear for the next call.
    return TakePendingException(Env());
}

} // namespace

TEST(FunctionTables, DirectTableRaisesUntilBoundAndGoesOnWhenItsLoaderAnswersFalse) {
    JNIEnv* env = Env();
    // Called before Initialize, so the entry is still null.
    auto raised = Raised(&direct::Probe);
    EXPECT_EQ(raised.className, "java.lang.UnsatisfiedLinkError");
    EXPECT_EQ(raised.message, "Probe not found");
    EXPECT_EQ(LoaderCalls("kex"), 1);  // asked, and switched off in this scenario
    EXPECT_FALSE(zembrix_common_jni::LoadBarcodeReaderModule(env));

    direct::Initialize();
    direct::Initialize();  // binding again changes nothing
    // 21 is passed to FunctionTablesProbeImpl, which doubles it to 42.
    EXPECT_EQ(direct::Probe(env, 21), 42);
    EXPECT_EQ(LoaderCalls("kex"), 1);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(FunctionTables, LazyBinderThatFindsNothingBindsNothingForGood) {
    JNIEnv* env = Env();
    struct Case {
        const char* name;
        void (*initialize)();
        int (*probe)(JNIEnv*, int);
        int* binds;
    };
    const Case cases[] = {
        {"missing class", &LazyTable<MissingClass>::Initialize, &LazyTable<MissingClass>::Probe,
         &LazyTable<MissingClass>::binds},
        {"missing method", &LazyTable<MissingMethod>::Initialize, &LazyTable<MissingMethod>::Probe,
         &LazyTable<MissingMethod>::binds},
        {"throwing method", &LazyTable<ThrowingMethod>::Initialize, &LazyTable<ThrowingMethod>::Probe,
         &LazyTable<ThrowingMethod>::binds},
        {"missing library", &LazyTable<MissingLibrary>::Initialize, &LazyTable<MissingLibrary>::Probe,
         &LazyTable<MissingLibrary>::binds},
    };
    for (const Case& c : cases) {
        c.initialize();
        // A second call shows the failure is cached: binds stays 1 and the entry is not retried.
        for (int call = 0; call < 2; ++call) {
            // Only the entry's own exception: what the binder raised was cleared.
            auto raised = Raised(c.probe);
            EXPECT_EQ(raised.className, "java.lang.UnsatisfiedLinkError") << c.name;
            EXPECT_EQ(raised.message, "Probe not found") << c.name;
        }
        EXPECT_EQ(*c.binds, 1) << c.name;
    }
    // Each class's method ran once, during the single Bind of its case.
    EXPECT_EQ(ProbeCalls("com/zembrix/test/LibraryPathProbes$Throwing"), 1);
    EXPECT_EQ(ProbeCalls("com/zembrix/test/LibraryPathProbes$Counting"), 1);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(FunctionTables, LazyBinderOfADisabledModuleNeverAsksForTheLibrary) {
    // MissingLibrary uses the same class, so the count is taken relative to its current value.
    const int before = ProbeCalls("com/zembrix/test/LibraryPathProbes$Counting");
    LazyTable<Disabled>::Initialize();
    EXPECT_EQ(Raised(&LazyTable<Disabled>::Probe).message, "Probe not found");
    EXPECT_EQ(Raised(&LazyTable<Disabled>::Probe).message, "Probe not found");
    EXPECT_EQ(ProbeCalls("com/zembrix/test/LibraryPathProbes$Counting"), before);
}

TEST(FunctionTables, NullLibraryPathSearchesTheProgramAndReleaseEmptiesTheEntries) {
    JNIEnv* env = Env();
    using Table = LazyTable<NullPath>;
    Table::Initialize();
    // 4 is doubled to 8 by FunctionTablesProbeImpl, found through the program's own symbols.
    EXPECT_EQ(Table::Probe(env, 4), 8);
    EXPECT_EQ(ProbeCalls("com/zembrix/test/LibraryPathProbes$NullPath"), 1);
    Table::Release();
    Table::Release();
    EXPECT_EQ(Raised(&Table::Probe).message, "Probe not found");
    // Release does not reset the CallOnce, so the table is never rebound after it is emptied.
    EXPECT_EQ(Table::binds, 1);
}
