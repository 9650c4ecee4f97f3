// The utility module as its load hook leaves it: class tables, creation checks, the delayed
// registrations and the version native.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AllInOne_JNICommon.h"
#include "HYX_JNIShares.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "PUL_JNIShares.h"
#include "ZembrixUtility.h"
#include "com_zembrix_utility_UtilityModule.h"
#include "utility/Utility_JNICommon.h"
#include "utility/Utility_JNIUtils.h"

using namespace zembrix_utility_jni;
using zembrix_jni::JClass;
using zembrix_jni::LocalRef;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::TakePendingException;

namespace {

// The tables the load hook fills, listed apart from the hook so that a table it misses shows.
const std::vector<const JClass*>& Tables() {
    static const std::vector<const JClass*> tables = {
        &JNIID_MultiFrameResultCrossFilter::clazz, &JNIID_ProactiveImageSourceAdapter::clazz,
        &JNIID_DirectoryFetcher::clazz,           &JNIID_FileFetcher::clazz,
        &JNIID_UtilityModule::clazz,              &JNIID_UtilityException::clazz,
    };
    return tables;
}

// An instance of the class whose constructor has not run.
LocalRef<> Allocate(JNIEnv* env, const char* className) {
    LocalRef<jclass> clazz(env, env->FindClass(className));
    EXPECT_NE(clazz.get(), nullptr) << className;
    if (clazz.get() == nullptr) {
        env->ExceptionClear();
        return {};
    }
    return LocalRef<>(env, env->AllocObject(clazz.get()));
}

using Check = bool (*)(JNIEnv*, jobject, void*);

struct CheckCase {
    const char* name;
    Check check;
};

const CheckCase kChecks[] = {
    {"proactive adapter", &CheckIfAbleToCreateCProactiveImageSourceAdapter},
    {"directory fetcher", &CheckIfAbleToCreateCDirectoryFetcher},
    {"file fetcher", &CheckIfAbleToCreateCFileFetcher},
    {"cross filter", &CheckIfAbleToCreateCMultiFrameResultCrossFilter},
};

} // namespace

TEST(UtilityTables, LoadFillsTheSixTables) {
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    for (const JClass* table : Tables()) EXPECT_TRUE(table->IsComplete()) << table->Name();
}

TEST(UtilityTables, EachCheckAcceptsExactlyTheInstancesOfItsClass) {
    JNIEnv* env = Env();
    // Which checks accept each object, in the order of kChecks. A directory fetcher is also a
    // proactive adapter; the registry's priorities let the directory fetcher's check win.
    struct ObjectCase {
        const char* className;
        std::vector<bool> accepted;
    };
    const ObjectCase objects[] = {
        {"com/zembrix/test/PlainProactiveAdapter", {true, false, false, false}},
        {"com/zembrix/test/PlainDirectoryFetcher", {true, true, false, false}},
        {"com/zembrix/test/PlainFileFetcher", {false, false, true, false}},
        {"com/zembrix/utility/MultiFrameResultCrossFilter", {false, false, false, true}},
        {"com/zembrix/test/PlainIntermediateResultReceiver", {false, false, false, false}},
    };
    for (const ObjectCase& object : objects) {
        LocalRef<> instance = Allocate(env, object.className);
        ASSERT_NE(instance.get(), nullptr) << object.className;
        for (std::size_t i = 0; i < std::size(kChecks); ++i) {
            EXPECT_EQ(kChecks[i].check(env, instance.get(), nullptr), object.accepted[i])
                << kChecks[i].name << " on " << object.className;
        }
    }
    for (const CheckCase& check : kChecks) EXPECT_FALSE(check.check(env, nullptr, nullptr)) << check.name;
    ExpectNoJavaException(env);
}

TEST(UtilityTables, RegistrationGivesEachCheckItsOwnIdentifier) {
    // The core's and the router's registries are bound at load: every check was registered then,
    // and each read gives the same identifier without calling Java again.
    JNIEnv* env = Env();
    const std::vector<long (*)()> reads = {
        [] { return static_cast<long>(HL_Ability::checkIfAbleToCreateCProactiveImageSourceAdapter); },
        [] { return static_cast<long>(HL_Ability::checkIfAbleToCreateCDirectoryFetcher); },
        [] { return static_cast<long>(HL_Ability::checkIfAbleToCreateCFileFetcher); },
        [] { return static_cast<long>(HL_Ability::checkIfAbleToCreateCMultiFrameResultCrossFilter); },
    };
    std::vector<long> first;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t index = 0; index < reads.size(); ++index) {
            const long id = reads[index]();
            ExpectNoJavaException(env);
            EXPECT_NE(id, 0);
            if (round == 0) {
                first.push_back(id);
            } else {
                EXPECT_EQ(id, first[index]);
            }
        }
    }
    // The three adapter checks share the core's registry, so their identifiers differ.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[0], first[2]);
}

TEST(UtilityTables, EachRegistryLetsTheMostSpecificModuleMakeThePeer) {
    // Who each registry lets make the peer of an object: the core's or router's default (id 0) or
    // one of the utility's creators. Exactly one of them answers true for each object.
    JNIEnv* env = Env();
    const long proactive = HL_Ability::checkIfAbleToCreateCProactiveImageSourceAdapter;
    const long directory = HL_Ability::checkIfAbleToCreateCDirectoryFetcher;
    const long file = HL_Ability::checkIfAbleToCreateCFileFetcher;
    const long crossFilter = HL_Ability::checkIfAbleToCreateCMultiFrameResultCrossFilter;
    struct Asked {
        const char* className;
        const char* maker;
    };
    const Asked adapters[] = {
        {"com/zembrix/test/PlainImageSourceAdapter", "core"},
        {"com/zembrix/test/PlainProactiveAdapter", "proactive"},
        {"com/zembrix/test/PlainDirectoryFetcher", "directory"},
        {"com/zembrix/test/PlainFileFetcher", "file"},
    };
    const std::pair<const char*, long> adapterMakers[] = {
        {"core", 0}, {"proactive", proactive}, {"directory", directory}, {"file", file}};
    for (const Asked& asked : adapters) {
        LocalRef<> object = Allocate(env, asked.className);
        ASSERT_NE(object.get(), nullptr) << asked.className;
        for (const auto& [maker, id] : adapterMakers) {
            const bool makes = zembrix_hyx_jni::CheckIfNeedToCreateCImageSourceAdapter(env, object.get(), id);
            ExpectNoJavaException(env);
            EXPECT_EQ(makes, std::string(maker) == asked.maker) << maker << " for " << asked.className;
        }
    }
    const Asked filters[] = {
        {"com/zembrix/test/PlainResultFilter", "router"},
        {"com/zembrix/utility/MultiFrameResultCrossFilter", "cross filter"},
    };
    const std::pair<const char*, long> filterMakers[] = {{"router", 0}, {"cross filter", crossFilter}};
    for (const Asked& asked : filters) {
        LocalRef<> object = Allocate(env, asked.className);
        ASSERT_NE(object.get(), nullptr) << asked.className;
        for (const auto& [maker, id] : filterMakers) {
            const bool makes = zembrix_pul_jni::CheckIfNeedToCreateCCapturedResultFilter(env, object.get(), id);
            ExpectNoJavaException(env);
            EXPECT_EQ(makes, std::string(maker) == asked.maker) << maker << " for " << asked.className;
        }
    }
}

TEST(UtilityTables, VersionIsTheSdkText) {
    JNIEnv* env = Env();
    LocalRef<jstring> version(env, Java_com_zembrix_utility_UtilityModule_nativeGetVersion(env, nullptr));
    ExpectNoJavaException(env);
    EXPECT_EQ(zembrix_jni::JavaStringToUtf8(env, version.get()), zembrix::utility::CUtilityModule::GetVersion());
}

TEST(UtilityTables, UnloadOnAThreadWithoutEnvironmentAttachesNothing) {
    jint status = JNI_OK;
    std::thread([&] {
        Utility_JNI_OnUnload(zembrix_test::Vm(), nullptr);
        void* env = nullptr;
        status = zembrix_test::Vm()->GetEnv(&env, zembrix_jni::kJNIVersion);
    }).join();
    EXPECT_EQ(status, JNI_EDETACHED);
}

// Run with a class path that lacks com/zembrix/utility/FileFetcher.
TEST(UtilityTablesWithoutFileFetcher, TheLibraryLoadsAndTheFileFetcherCheckAcceptsNothing) {
    JNIEnv* env = Env();
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(env->ExceptionCheck());
    for (const JClass* table : Tables()) {
        if (table == &JNIID_FileFetcher::clazz) {
            EXPECT_FALSE(table->IsInitialized());
        } else {
            EXPECT_TRUE(table->IsComplete()) << table->Name();
        }
    }
    LocalRef<> fetcher = Allocate(env, "com/zembrix/test/PlainDirectoryFetcher");
    ASSERT_NE(fetcher.get(), nullptr);
    EXPECT_FALSE(CheckIfAbleToCreateCFileFetcher(env, fetcher.get(), nullptr));
    EXPECT_TRUE(CheckIfAbleToCreateCDirectoryFetcher(env, fetcher.get(), nullptr));
    ExpectNoJavaException(env);
}

// Run without JNI_OnLoad: the hook itself, first on a thread the JVM does not know.
TEST(UtilityBeforeLoad, WithoutAnEnvironmentTheHookInstallsNothing) {
    jint onForeignThread = 0;
    std::thread([&] { onForeignThread = Utility_JNI_OnLoad(zembrix_test::Vm(), nullptr); }).join();
    EXPECT_EQ(onForeignThread, -1);
    for (const JClass* table : Tables()) EXPECT_FALSE(table->IsInitialized()) << table->Name();

    EXPECT_EQ(Utility_JNI_OnLoad(zembrix_test::Vm(), nullptr), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    for (const JClass* table : Tables()) EXPECT_TRUE(table->IsComplete()) << table->Name();
    Utility_JNI_OnUnload(zembrix_test::Vm(), nullptr);
}
