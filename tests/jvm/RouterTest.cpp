// The router module as the load hook leaves it, and the router natives' trailing counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "com_zembrix_pul_OrvantaRouter.h"
#include "router/PUL_JNICommon.h"
#include "shares/HYX_JNIShares.h"
#include "router/PUL_JNIUtils.h"

using namespace zembrix_pul_jni;
using zembrix_jni::JClass;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;

namespace {

// A Java router whose constructor has not run: the natives are called directly.
class RouterNatives : public testing::Test {
protected:
    // Tests the router bridge against a live JVM: the tables the load hook fills, the receiver
    // check it registers with the core module, and how the router natives treat their trailing
    // count argument. The fixture makes a Java router with AllocObject, so no Java constructor
    // runs, then creates a native instance with nativeCreateInstance and keeps its handle. Each
    // test passes that object and handle to the natives directly, and TearDown destroys the handle
    // before it drops the local reference. Output and OutputToFile wrap the two settings-output
    // natives and reduce what they do to a string or a yes/no.
    void SetUp() override {
        JNIEnv* env = Env();
        // AllocObject skips the Java constructor, so the router's mInstance field stays zero,
        // which the last test relies on; the natives get the handle as an argument instead.
        object = env->AllocObject(JNIID_OrvantaRouter::clazz);
        ASSERT_NE(object, nullptr);
        handle = Java_com_zembrix_pul_OrvantaRouter_nativeCreateInstance(env, object);
        ASSERT_NE(handle, 0);
    }

    void TearDown() override {
        // The instance is destroyed before the local reference is deleted, because the native
        // still receives the object.
        Java_com_zembrix_pul_OrvantaRouter_nativeDestroyInstance(Env(), object, handle);
        Env()->DeleteLocalRef(object);
    }

    // The text of nativeOutputSettings, or "<null>".
    std::string Output(const char* name, jboolean flag, jint count) {
        JNIEnv* env = Env();
        // A null name is passed on as a null jstring, not as an empty string.
        jstring jname = name != nullptr ? env->NewStringUTF(name) : nullptr;
        jstring text = Java_com_zembrix_pul_OrvantaRouter_nativeOutputSettings(env, object, handle, jname, flag, count);
        ExpectNoJavaException(env);
        // A null result becomes the marker "<null>", so the case where the native returns nothing
        // can be compared as a plain string.
        std::string result = text != nullptr ? zembrix_jni::JavaStringToUtf8(env, text) : "<null>";
        if (text != nullptr) env->DeleteLocalRef(text);
        if (jname != nullptr) env->DeleteLocalRef(jname);
        return result;
    }

    // Reports whether the file-output native created the file at path. Any earlier file is removed
    // first, so true means this call wrote it. The file is removed again afterwards, so the next
    // call starts clean.
    bool OutputToFile(const std::string& path, jboolean flag, jint count) {
        JNIEnv* env = Env();
        jstring jpath = env->NewStringUTF(path.c_str());
        std::remove(path.c_str());
        // The template name is passed as null; these tests only check whether the count leads to a
        // write.
        Java_com_zembrix_pul_OrvantaRouter_nativeOutputSettingsToFile(env, object, handle, nullptr, jpath, flag, count);
        ExpectNoJavaException(env);
        env->DeleteLocalRef(jpath);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
        std::fclose(file);
        std::remove(path.c_str());
        return true;
    }

    // Local reference to the router that has no constructor run, valid for one test.
    jobject object = nullptr;
    // Native instance from nativeCreateInstance; SetUp asserts that it is non-zero.
    jlong handle = 0;
};

} // namespace

namespace {

// The tables the load hook fills, listed apart from the hook so that a table it misses shows.
const std::vector<const JClass*>& EagerTables() {
    // A function-local static, so the list is built on the first call; its twelve entries are the
    // count named in the first test.
    static const std::vector<const JClass*> tables = {
        &JNIID_CapturedResult::clazz,        &JNIID_IntermediateResultReceiver::clazz,
        &JNIID_IntermediateResultManager::clazz, &JNIID_CapturedResultReceiver::clazz,
        &JNIID_CapturedResultFilter::clazz,  &JNIID_CaptureStateListener::clazz,
        &JNIID_ImageSourceStateListener::clazz, &JNIID_BufferedItemsManager::clazz,
        &JNIID_OrvantaRouter::clazz,         &JNIID_OrvantaRouterModule::clazz,
        &JNIID_OrvantaError::clazz,          &JNIID_OrvantaException::clazz,
    };
    return tables;
}

} // namespace

TEST(RouterTables, LoadFillsTheTwelveTablesAndLeavesTheSettingsClassForItsFirstUse) {
    // The hook must return its expected value and leave no exception pending before any table is
    // checked.
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    // The table's name goes into the failure message, so a table the hook missed is named.
    for (const JClass* table : EagerTables()) EXPECT_TRUE(table->IsComplete()) << table->Name();

    // The settings class stays lazy: its table is not initialized after load, but reading its ctor
    // fills it on that first use, after which the whole table is complete.
    EXPECT_FALSE(JNIID_SimplifiedOrvantaSettings::clazz.IsInitialized());
    EXPECT_NE(JNIID_SimplifiedOrvantaSettings::ctor.Get(), nullptr);
    EXPECT_TRUE(JNIID_SimplifiedOrvantaSettings::clazz.IsComplete());
    ExpectNoJavaException(Env());
}

TEST(RouterTables, CreationCheckAcceptsOnlyIntermediateResultReceivers) {
    JNIEnv* env = Env();
    // A null object and a String are both rejected, and only an instance of a receiver subclass
    // passes; the third argument is null in every call.
    EXPECT_FALSE(CheckIfAbleToCreateCIntermediateResultReceiver(env, nullptr, nullptr));
    jobject text = env->NewStringUTF("not a receiver");
    EXPECT_FALSE(CheckIfAbleToCreateCIntermediateResultReceiver(env, text, nullptr));
    env->DeleteLocalRef(text);
    // A test-only Java subclass; it is allocated without its constructor because only its class
    // matters here.
    jclass subclass = env->FindClass("com/zembrix/test/PlainIntermediateResultReceiver");
    ASSERT_NE(subclass, nullptr);
    jobject receiver = env->AllocObject(subclass);
    env->DeleteLocalRef(subclass);
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(CheckIfAbleToCreateCIntermediateResultReceiver(env, receiver, nullptr));
    env->DeleteLocalRef(receiver);
}

TEST(RouterTables, LoadRegistersTheRouterCheckInTheCoreReceiverRegistry) {
    JNIEnv* env = Env();
    // The registered check's id is read inside a native frame; it must be non-zero, because 0
    // names the core's default entry.
    const jlong id = zembrix_jni::JNINativeFrame(env, [] {
        return static_cast<jlong>(HL_Ability::checkIfAbleToCreateCAbstractIntermediateResultReceiver);
    });
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(id, 0);

    jclass subclass = env->FindClass("com/zembrix/test/PlainIntermediateResultReceiver");
    ASSERT_NE(subclass, nullptr);
    jobject receiver = env->AllocObject(subclass);
    env->DeleteLocalRef(subclass);
    jobject text = env->NewStringUTF("not a receiver");
    // The router's entry decides for its receivers; the core's default entry (id 0) never accepts.
    EXPECT_TRUE(zembrix_hyx_jni::CheckIfNeedToCreateCAbstractIntermediateResultReceiver(env, receiver, id));
    EXPECT_FALSE(zembrix_hyx_jni::CheckIfNeedToCreateCAbstractIntermediateResultReceiver(env, receiver, 0));
    // Even through the router's entry, an object that is not a receiver is rejected.
    EXPECT_FALSE(zembrix_hyx_jni::CheckIfNeedToCreateCAbstractIntermediateResultReceiver(env, text, id));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(receiver);
}

// Run with a class path that lacks com/zembrix/pul/BufferedItemsManager.
TEST(RouterTablesWithoutBufferedItems, TheLibraryLoadsWithOnlyThatTableEmpty) {
    // The same load expectations as the full run: a missing class must not fail the hook or leave
    // an exception pending.
    EXPECT_EQ(zembrix_test::OnLoadResult(), 0x10006);
    EXPECT_FALSE(Env()->ExceptionCheck());
    for (const JClass* table : EagerTables()) {
        // Only the missing class's table stays uninitialized; every other table must still be
        // complete.
        if (table == &JNIID_BufferedItemsManager::clazz) {
            EXPECT_FALSE(table->IsInitialized());
        } else {
            EXPECT_TRUE(table->IsComplete()) << table->Name();
        }
    }

    // Reading a member of the empty table raises NoClassDefFoundError, and its message is the
    // class name with slashes.
    zembrix_jni::JNINativeFrame(Env(), [] {
        jmethodID ctor = JNIID_BufferedItemsManager::ctor;
        (void)ctor;
    });
    const auto raised = zembrix_test::TakePendingException(Env());
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(raised.message, "com/zembrix/pul/BufferedItemsManager");
}

TEST_F(RouterNatives, OutputSettingsCountTwoIgnoresTheFlagAndOtherCountsCallNothing) {
    // Count three gives different texts with and without the flag, and count two matches the
    // flag-false text, so count two ignores the flag.
    const std::string explicitOnly = Output("Default", JNI_FALSE, 3);
    const std::string withDefaults = Output("Default", JNI_TRUE, 3);
    EXPECT_NE(explicitOnly, withDefaults);
    EXPECT_EQ(Output("Default", JNI_TRUE, 2), explicitOnly);
    // An unknown template would raise if the SDK were called.
    for (jint count : {0, 1, 4, -2}) EXPECT_EQ(Output("Nope", JNI_TRUE, count), "<null>") << count;
}

TEST_F(RouterNatives, OutputSettingsToFileWritesOnlyForCountsThreeAndFour) {
    const std::string path = testing::TempDir() + "router-output.json";
    // Only counts three and four write the file; zero, two and five write nothing even with the
    // flag set.
    EXPECT_TRUE(OutputToFile(path, JNI_TRUE, 3));
    EXPECT_TRUE(OutputToFile(path, JNI_TRUE, 4));
    for (jint count : {0, 2, 5}) EXPECT_FALSE(OutputToFile(path, JNI_TRUE, count)) << count;
}

TEST_F(RouterNatives, TheRouterTableEntryReadsTheHandleOfAJavaRouter) {
    JNIEnv* env = Env();
    // A null object and a router whose mInstance is still zero both give a null pointer; the
    // instance comes back only after the handle is stored in the field.
    EXPECT_EQ(GetCOrvantaRouterImpl(env, nullptr), nullptr);
    EXPECT_EQ(GetCOrvantaRouterImpl(env, object), nullptr);
    env->SetLongField(object, JNIID_OrvantaRouter::mInstance, handle);
    EXPECT_EQ(GetCOrvantaRouterImpl(env, object),
              zembrix_jni::HandleToPointer<zembrix::pul::COrvantaRouter>(handle));
    ExpectNoJavaException(env);

    // Destroying the zero handle does nothing.
    Java_com_zembrix_pul_OrvantaRouter_nativeDestroyInstance(env, object, 0);
    ExpectNoJavaException(env);
}
