// The core table's entries for intermediate results, units and extra info, and the receiver peer
// template through a peer made for the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "JNIPeer.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "ZembrixCoreStandIn.h"
#include "com_zembrix_core_intermediate_results_AbstractIntermediateResultReceiver.h"
#include "com_zembrix_core_intermediate_results_IntermediateResultUnit.h"
#include "core/HYX_JNICommon.h"
#include "core/HYX_JNIIntermediateResultReceiver.h"
#include "core/HYX_JNIUtils.h"
#include "shares/HYX_JNIShares.h"

using namespace zembrix_hyx_jni;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::TakePendingException;

namespace {

std::string StringField(JNIEnv* env, jobject object, jfieldID field) {
    auto text = static_cast<jstring>(env->GetObjectField(object, field));
    if (text == nullptr) return "<null>";
    std::string utf8 = zembrix_jni::JavaStringToUtf8(env, text);
    env->DeleteLocalRef(text);
    return utf8;
}

jlong NativeInfoOf(JNIEnv* env, jobject info) {
    using Table = JNIID_IntermediateResultExtraInfo;
    const jlong address =
        env->CallStaticLongMethod(Table::clazz, Table::getNativeInfoFromIntermediateResultExtraInfo, info);
    ExpectNoJavaException(env);
    return address;
}

std::string Text(const char* text) { return text != nullptr ? text : "<null>"; }

void RegisterUnitCounting(JNIEnv* env) {
    JNINativeMethod counting[] = {
        {const_cast<char*>("nativeRetain"), const_cast<char*>("(J)J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeRetain)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeRelease)},
        {const_cast<char*>("nativeGetNativeImages"), const_cast<char*>("(J)[J"),
         reinterpret_cast<void*>(&Java_com_zembrix_core_intermediate_1results_IntermediateResultUnit_nativeGetNativeImages)},
    };
    ASSERT_EQ(env->RegisterNatives(JNIID_IntermediateResultUnit::clazz, counting, std::size(counting)), JNI_OK);
}

} // namespace

// Checks that every extra-info entry accepts null, that a Java object made from an SDK record
// hands that same record back while attached, and that once detached a fresh record is built from
// the object's current fields.
TEST(IntermediateResultEntries, ExtraInfoIsLentDuringACallbackAndCopiedOnceDetached) {
    JNIEnv* env = Env();
    // Null in gives null out for both conversion directions and for reading back, and detaching
    // null must do nothing, all without leaving a Java exception pending.
    EXPECT_EQ(MakeJIntermediateResultExtraInfo(env, nullptr), nullptr);
    EXPECT_EQ(MakeCIntermediateResultExtraInfo(env, nullptr), nullptr);
    EXPECT_EQ(GetCIntermediateResultExtraInfoFromNative(env, nullptr), nullptr);
    DetachCIntermediateResultExtraInfo(env, nullptr);
    ExpectNoJavaException(env);

    IntermediateResultExtraInfo info{};
    // The non-ASCII bytes in this name check that text reaches Java and comes back byte for byte.
    info.targetROIDefName = "roi-\xC3\xA9\xF0\x9F\x98\x80";
    info.taskName = "task";
    info.isSectionLevelResult = true;
    info.sectionType = 3;
    jobject jinfo = MakeJIntermediateResultExtraInfo(env, &info);
    ExpectNoJavaException(env);
    ASSERT_NE(jinfo, nullptr);
    using Table = JNIID_IntermediateResultExtraInfo;
    EXPECT_EQ(StringField(env, jinfo, Table::targetROIDefName), "roi-\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(StringField(env, jinfo, Table::taskName), "task");
    EXPECT_TRUE(env->GetBooleanField(jinfo, Table::isSectionLevelResult));
    EXPECT_EQ(env->GetIntField(jinfo, Table::sectionType), 3);
    // The Java object holds the address of this stack record, so it must be detached before info
    // changes or goes out of scope.
    EXPECT_EQ(NativeInfoOf(env, jinfo), static_cast<jlong>(reinterpret_cast<std::intptr_t>(&info)));

    // During the callback the SDK's own record is passed on as it is.
    auto lent = GetCIntermediateResultExtraInfoFromNative(env, jinfo);
    EXPECT_EQ(lent.get(), &info);

    // Detached, the object's fields are what counts, Java's changes and null texts included.
    DetachCIntermediateResultExtraInfo(env, jinfo);
    // Detaching sets the stored address to zero, and zero is what switches the read-back path from
    // lending to copying.
    EXPECT_EQ(NativeInfoOf(env, jinfo), 0);
    // Java-side edits follow: taskName becomes "changed", targetROIDefName becomes null and
    // sectionType becomes 9, so the copy must show Java's values rather than the original
    // record's.
    jstring changed = env->NewStringUTF("changed");
    env->SetObjectField(jinfo, Table::taskName, changed);
    env->SetObjectField(jinfo, Table::targetROIDefName, nullptr);
    env->SetIntField(jinfo, Table::sectionType, 9);
    auto copy = GetCIntermediateResultExtraInfoFromNative(env, jinfo);
    ExpectNoJavaException(env);
    ASSERT_NE(copy.get(), nullptr);
    // The copy is new memory and not the original record.
    EXPECT_NE(copy.get(), &info);
    EXPECT_EQ(Text(copy->taskName), "changed");
    EXPECT_EQ(copy->targetROIDefName, nullptr);
    // Java never touched this flag, so the copy keeps the true value it was first given.
    EXPECT_TRUE(copy->isSectionLevelResult);
    EXPECT_EQ(copy->sectionType, 9);

    // The owned maker reads the same detached fields, so it sees Java's edits just as the
    // read-back copy does.
    auto owned = MakeCIntermediateResultExtraInfo(env, jinfo);
    ASSERT_NE(owned.get(), nullptr);
    EXPECT_EQ(Text(owned->taskName), "changed");
    EXPECT_EQ(owned->sectionType, 9);
    env->DeleteLocalRef(changed);
    env->DeleteLocalRef(jinfo);

    // Only the flag's lowest bit counts.
    const unsigned char two = 2;
    // Raw byte 2 goes into the bool's storage: 2 is binary 10, its lowest bit is 0, so Java must
    // see false.
    std::memcpy(&info.isSectionLevelResult, &two, 1);
    jobject even = MakeJIntermediateResultExtraInfo(env, &info);
    ASSERT_NE(even, nullptr);
    EXPECT_FALSE(env->GetBooleanField(even, Table::isSectionLevelResult));
    env->DeleteLocalRef(even);
}

// Covers null handling for results, units and observation parameters, then round-trips a one-unit
// result and watches the unit's reference count.
TEST(IntermediateResultEntries, ResultsAndUnitsAreWrappedReadBackAndDetached) {
    JNIEnv* env = Env();
    // The natives must be bound before Java unit wrappers are made, because their reference
    // counting goes through these entries.
    RegisterUnitCounting(env);
    EXPECT_EQ(MakeJIntermediateResult(env, nullptr), nullptr);
    EXPECT_EQ(MakeJIntermediateResultUnit(env, nullptr), nullptr);
    EXPECT_EQ(GetCIntermediateResult(env, nullptr), nullptr);
    EXPECT_EQ(GetCIntermediateResultUnit(env, nullptr), nullptr);
    DetachCIntermediateResult(env, nullptr);
    DetachCIntermediateResultUnit(env, nullptr);
    EXPECT_EQ(MakeJObservationParameters(env, nullptr), nullptr);
    ExpectNoJavaException(env);

    CIntermediateResultUnit* unit = zembrix::standin::MakeUnit(zembrix::intermediate_results::IRUT_GRAYSCALE_IMAGE);
    CIntermediateResult* result = zembrix::standin::MakeIntermediateResult(&unit, 1);
    jobject jresult = MakeJIntermediateResult(env, result);
    jobject junit = MakeJIntermediateResultUnit(env, unit);
    ExpectNoJavaException(env);
    ASSERT_NE(jresult, nullptr);
    ASSERT_NE(junit, nullptr);
    // A grayscale unit must arrive in Java as the grayscale subclass, so the wrapper class follows
    // the unit's type.
    EXPECT_TRUE(env->IsInstanceOf(junit, JNIID_GrayscaleImageUnit::clazz));
    EXPECT_EQ(GetCIntermediateResult(env, jresult), result);
    // Reading back returns the same SDK pointers, not copies.
    EXPECT_EQ(GetCIntermediateResultUnit(env, junit), unit);
    // The result's reference, the Java unit's and the maker's.
    EXPECT_EQ(zembrix::standin::ReferenceCount(unit), 3);

    DetachCIntermediateResult(env, jresult);
    DetachCIntermediateResultUnit(env, junit);
    // Detaching clears the stored pointer, so reading back afterwards gives null.
    EXPECT_EQ(GetCIntermediateResult(env, jresult), nullptr);
    EXPECT_EQ(GetCIntermediateResultUnit(env, junit), nullptr);
    ExpectNoJavaException(env);

    zembrix::intermediate_results::CObservationParameters parameters;
    jobject jparameters = MakeJObservationParameters(env, &parameters);
    ASSERT_NE(jparameters, nullptr);
    EXPECT_TRUE(env->IsInstanceOf(jparameters, JNIID_ObservationParameters::clazz));

    // This drops the Java unit's reference through the manager and the result's reference by
    // freeing the result, which leaves only the maker's reference (3 down to 1).
    g_intermediateResultUnitManager->Release(unit);
    zembrix::standin::FreeIntermediateResult(result);
    EXPECT_EQ(zembrix::standin::ReferenceCount(unit), 1);
    // This last release gives back the maker's own reference.
    unit->Release();
    for (jobject local : {jresult, junit, jparameters}) env->DeleteLocalRef(local);
}

// --- the receiver template, through a peer made for the test ---

namespace {

// A shared log written by both the receiver defaults and the entry lambdas; each case clears it
// and then compares the exact order.
std::vector<std::string> calls;

// The SDK receiver whose own implementations are the defaults.
class RecordingReceiver : public CAbstractIntermediateResultReceiver {
public:
    // These overrides are the defaults that the template falls back to when an entry is empty or
    // fails.
    void OnTaskResultsReceived(CIntermediateResult*, const IntermediateResultExtraInfo*) override {
        calls.push_back("default task");
    }
    void OnUnitResultReceived(CIntermediateResultUnit*, const IntermediateResultExtraInfo*) override {
        calls.push_back("default unit");
    }
    void OnTaskResultsReceivedInner(CIntermediateResult*, const IntermediateResultExtraInfo*) override {
        calls.push_back("default inner");
    }
};

// Counts destructor runs so the test can see that destroying the native handle deletes the whole
// peer.
int destroyed = 0;

// The peer passes itself as the first template argument and the recording receiver as the SDK
// type.
class TestReceiverPeer final : public AbstractIntermediateResultReceiverForJNITmpl<TestReceiverPeer, RecordingReceiver> {
public:
    // The base is given the address of callbackParams, and Initialize runs in the body only after
    // every member, that member included, has been built.
    TestReceiverPeer(RecordingReceiver* origin, const CallbackParams& params, zembrix_jni::RetainedPtr<Data> data)
        : AbstractIntermediateResultReceiverForJNITmpl(origin, std::move(data), &callbackParams),
          callbackParams(params) {
        Initialize();
    }
    ~TestReceiverPeer() override {
        // Release runs before the counter is bumped, so a counted destruction has already
        // released.
        Release();
        ++destroyed;
    }

    CallbackParams callbackParams;
};

using Params = TestReceiverPeer::CallbackParams;

// Clears all three entries, then leaves them null to test the defaults, or fills them with lambdas
// that log and optionally throw CallbackFailedException.
void Fill(Params& params, bool set, bool fail) {
    params.onTaskResultsReceived = nullptr;
    params.onUnitResultReceived = nullptr;
    params.onTaskResultsReceivedInner = nullptr;
    if (!set) return;
    if (fail) {
        params.onTaskResultsReceived = [](void*, CIntermediateResult*, const IntermediateResultExtraInfo*) {
            calls.push_back("entry task");
            throw zembrix_jni::CallbackFailedException();
        };
        params.onUnitResultReceived = [](void*, CIntermediateResultUnit*, const IntermediateResultExtraInfo*) {
            calls.push_back("entry unit");
            throw zembrix_jni::CallbackFailedException();
        };
        params.onTaskResultsReceivedInner = [](void*, CIntermediateResult*, const IntermediateResultExtraInfo*) {
            calls.push_back("entry inner");
            throw zembrix_jni::CallbackFailedException();
        };
        return;
    }
    params.onTaskResultsReceived = [](void*, CIntermediateResult*, const IntermediateResultExtraInfo*) {
        calls.push_back("entry task");
    };
    params.onUnitResultReceived = [](void*, CIntermediateResultUnit*, const IntermediateResultExtraInfo*) {
        calls.push_back("entry unit");
    };
    params.onTaskResultsReceivedInner = [](void*, CIntermediateResult*, const IntermediateResultExtraInfo*) {
        calls.push_back("entry inner");
    };
}

} // namespace

// Three cases: no entries, working entries, and throwing entries, each driven through the SDK
// interface and then freed through the Java destroy entry.
TEST(ReceiverTemplate, EntriesRunAndTheDefaultRunsWhenOneIsEmptyOrFails) {
    JNIEnv* env = Env();
    jclass objectClass = env->FindClass("java/lang/Object");
    // A plain Object serves as the Java target, since only the peer's native side is exercised.
    jobject target = env->AllocObject(objectClass);
    struct Case {
        bool set;
        bool fail;
        std::vector<std::string> expected;
    };
    // With failing entries, each entry logs and the matching default then runs straight after it,
    // so the two names appear in pairs.
    const Case cases[] = {
        {false, false, {"default task", "default unit", "default inner"}},
        {true, false, {"entry task", "entry unit", "entry inner"}},
        {true, true,
         {"entry task", "default task", "entry unit", "default unit", "entry inner", "default inner"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        const int before = destroyed;
        auto peer = zembrix_jni::MakePeer<TestReceiverPeer>(env, target, nullptr,
                                                            [&](JNIEnv*, Params* params) { Fill(*params, c.set, c.fail); });
        // Calls go through the SDK base pointer, so they reach the template's overrides by virtual
        // dispatch.
        CAbstractIntermediateResultReceiver* sdk = peer.get();
        sdk->OnTaskResultsReceived(nullptr, nullptr);
        sdk->OnUnitResultReceived(nullptr, nullptr);
        sdk->OnTaskResultsReceivedInner(nullptr, nullptr);
        EXPECT_EQ(calls, c.expected);

        // The record Java keeps describes the peer, and deleting it frees the whole peer.
        AbstractIntermediateResultReceiverForJNITable* record = peer.get();
        // The record Java sees points self and origin at the same SDK object, which here is the
        // peer itself.
        EXPECT_EQ(record->self, sdk);
        EXPECT_EQ(record->origin, sdk);
        EXPECT_EQ(record->data, peer->GetData());
        EXPECT_EQ(record->params, &peer->callbackParams);
        EXPECT_EQ(static_cast<const AbstractIntermediateResultReceiverForJNIBaseTmpl<CAbstractIntermediateResultReceiver>*>(
                      record->baseTmpl)
                      ->GetAIRR(),
                  sdk);
        // The handle is the record's address as a jlong, the form Java holds.
        const auto handle = static_cast<jlong>(reinterpret_cast<std::intptr_t>(record));
        // Ownership leaves the smart pointer so that the destroy entry is the only deleter;
        // without this the peer would be deleted twice.
        peer.release();
        Java_com_zembrix_core_intermediate_1results_AbstractIntermediateResultReceiver_nativeDestroyInstance(env, nullptr,
                                                                                                            handle);
        EXPECT_EQ(destroyed, before + 1);
    }
    // A zero handle is passed to destroy to check that it is accepted.
    Java_com_zembrix_core_intermediate_1results_AbstractIntermediateResultReceiver_nativeDestroyInstance(env, nullptr, 0);

    // The core makes no receiver peer of its own.
    EXPECT_EQ(Java_com_zembrix_core_intermediate_1results_AbstractIntermediateResultReceiver_nativeCreateInstance(
                  env, nullptr, target),
              0);
    // With a real target, create returns 0 and leaves no exception pending.
    ExpectNoJavaException(env);
    EXPECT_EQ(Java_com_zembrix_core_intermediate_1results_AbstractIntermediateResultReceiver_nativeCreateInstance(
                  env, nullptr, nullptr),
              0);
    // A null thiz also gives 0, but leaves an exception with this exact message.
    EXPECT_EQ(TakePendingException(env).message, "thiz is null");
    env->DeleteLocalRef(target);
    env->DeleteLocalRef(objectClass);
}
