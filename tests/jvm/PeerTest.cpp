// Native peers against a Java target: a test callback interface laid out like the SDK's, whose
// own implementations record that they ran, and a peer that forwards it to PeerTarget.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "JNIClass.h"
#include "JNICommon.h"
#include "JNIPeer.h"
#include "JvmHarness.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::TakePendingException;

namespace {

// Per the tests below, compute answers 2 * value, each onEvent or compute call on the target
// raises callCount, and setFailing makes them fail while still counting; callersEnded is queried
// after calls from other threads.
struct JNIID_PeerTarget {
    static inline JClass clazz{"com/zembrix/test/PeerTarget"};
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
    static inline JClassSub<jmethodID> onEvent{clazz, MemberKind::Method, "onEvent", "(I)V"};
    static inline JClassSub<jmethodID> compute{clazz, MemberKind::Method, "compute", "(I)I"};
    static inline JClassSub<jmethodID> setFailing{clazz, MemberKind::Method, "setFailing", "(Z)V"};
    static inline JClassSub<jmethodID> callCount{clazz, MemberKind::Method, "callCount", "()I"};
    static inline JClassSub<jmethodID> callersEnded{clazz, MemberKind::Method, "callersEnded", "()Z"};
};

// The defaults count their runs atomically because peers call them from many threads; Compute's
// default answers -value, so a result of -3 for 3 shows the default ran where the Java target
// would give 6.
class CTestListener {
public:
    virtual ~CTestListener() = default;
    virtual void OnEvent(int) { ++defaultEvents; }
    virtual int Compute(int value) {
        ++defaultComputes;
        return -value;
    }

    std::atomic<int> defaultEvents{0};
    std::atomic<int> defaultComputes{0};
};

// The peer type: CallbackParams adds two function slots to the base callback parameters, the
// constructor copies them before Initialize, and the destructor calls Release.
class TestListenerForJNI : public ClassForJNI<TestListenerForJNI, CTestListener> {
public:
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        void (*onEvent)(void* userData, int value);
        int (*compute)(void* userData, int value);
    };

    TestListenerForJNI(CTestListener* origin, const CallbackParams& params, RetainedPtr<Data> data)
        : ClassForJNI(origin, std::move(data)), callbackParams(params) {
        Initialize();
    }
    ~TestListenerForJNI() override { Release(); }

    // InvokeCallableWithDefault calls the slot with value and falls back to the lambda when the
    // slot cannot complete; the lambda forwards to a distinct origin and then counts on this peer,
    // so both counters rise. The origin != this check keeps the call from re-entering this
    // override.
    void OnEvent(int value) override {
        InvokeCallableWithDefault(
            [this](int v) {
                if (origin != this) origin->OnEvent(v);
                CTestListener::OnEvent(v);
            },
            callbackParams.onEvent, value);
    }
    int Compute(int value) override {
        return InvokeCallableWithDefault(
            [this](int v) {
                // The origin's answer is discarded; the peer's own -v is returned.
                if (origin != this) origin->Compute(v);
                return CTestListener::Compute(v);
            },
            callbackParams.compute, value);
    }

    CallbackParams callbackParams;
};

using Data = TestListenerForJNI::Data;

// A null env ends the callback with no Java call and no default; the bound context is kept to the
// end of the function, and on a plain thread the tests expect one attach and one detach per
// callback. CheckCallbackException turns a Java exception from onEvent into a failure that makes
// the default run.
void OnEventCallback(void* userData, int value) {
    auto [env, data, context] = GetCallbackContext<Data>(userData);
    if (env == nullptr) return;
    auto target = GetCallbackObject(env, data);
    env->CallVoidMethod(target.get(), JNIID_PeerTarget::onEvent, value);
    CheckCallbackException(env);
}

int ComputeCallback(void* userData, int value) {
    auto [env, data, context] = GetCallbackContext<Data>(userData);
    // Without an environment the answer is 0, not the default, as
    // WithoutAnEnvironmentTheCallbackDoesNothing checks.
    if (env == nullptr) return 0;
    auto target = GetCallbackObject(env, data);
    const jint result = env->CallIntMethod(target.get(), JNIID_PeerTarget::compute, value);
    CheckCallbackException(env);
    return result;
}

// Passed to MakePeer to fill both slots with the forwarding callbacks.
void FillForwarding(JNIEnv*, TestListenerForJNI::CallbackParams* params) {
    params->onEvent = &OnEventCallback;
    params->compute = &ComputeCallback;
}

// A VM that forwards to the test's JVM and counts the attachments made through it.
class CountingVm {
public:
    // The lambdas capture nothing so they convert to the table's function pointers, which is why
    // the counters and the refuse flag are static. The constructor resets them and installs this
    // VM as JNI_GlobalRef::vm, and the destructor puts the real VM back, so at most one CountingVm
    // should exist at a time.
    CountingVm() {
        functions.GetEnv = [](JavaVM*, void** env, jint version) { return zembrix_test::Vm()->GetEnv(env, version); };
        functions.AttachCurrentThread = [](JavaVM*, void** env, void* args) {
            // Refusing happens before counting, so a refused attach leaves attaches unchanged.
            if (refuse) return JNI_ERR;
            ++attaches;
            return zembrix_test::Vm()->AttachCurrentThread(env, args);
        };
        functions.DetachCurrentThread = [](JavaVM*) {
            ++detaches;
            return zembrix_test::Vm()->DetachCurrentThread();
        };
        vm.functions = &functions;
        attaches = detaches = 0;
        refuse = false;
        JNI_GlobalRef::vm = &vm;
    }
    ~CountingVm() { JNI_GlobalRef::vm = zembrix_test::Vm(); }

    static inline std::atomic<int> attaches{0};
    static inline std::atomic<int> detaches{0};
    static inline std::atomic<bool> refuse{false};

private:
    // Only GetEnv, AttachCurrentThread and DetachCurrentThread are set; every other entry of the
    // table stays null.
    JNIInvokeInterface_ functions{};
    JavaVM vm{};
};

// Asks the real VM, not the counting one, so the check itself does not change the counters.
bool ThreadIsDetached() {
    void* env = nullptr;
    return zembrix_test::Vm()->GetEnv(&env, kJNIVersion) == JNI_EDETACHED;
}

class Peer : public testing::Test {
protected:
    // The PeerTarget class is set up once for the whole suite, before any test uses its method
    // IDs.
    static void SetUpTestSuite() { JNIID_PeerTarget::clazz.InstallDefaultInitializer(); }

    // Each test gets a fresh PeerTarget, so its callCount starts at 0.
    void SetUp() override {
        JNIEnv* env = Env();
        target = env->NewObject(JNIID_PeerTarget::clazz, JNIID_PeerTarget::ctor);
        ExpectNoJavaException(env);
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override {
        if (target != nullptr) Env()->DeleteLocalRef(target);
        ExpectNoJavaException(Env());
    }

    template <typename Fill>
    std::unique_ptr<TestListenerForJNI> MakeTestPeer(Fill&& fill, CTestListener* origin = nullptr) {
        return MakePeer<TestListenerForJNI>(Env(), target, origin, fill);
    }

    int CallCount() {
        const jint count = Env()->CallIntMethod(target, JNIID_PeerTarget::callCount);
        ExpectNoJavaException(Env());
        return count;
    }
    bool CallersEnded() {
        const jboolean ended = Env()->CallBooleanMethod(target, JNIID_PeerTarget::callersEnded);
        ExpectNoJavaException(Env());
        return ended;
    }
    void SetFailing(bool failing) {
        Env()->CallVoidMethod(target, JNIID_PeerTarget::setFailing, failing);
        ExpectNoJavaException(Env());
    }

    jobject target = nullptr;
};

} // namespace

// The data's userData must point at the data itself and its object must be a weak global reference
// to the target, not a strong one.
TEST_F(Peer, DataHoldsAWeakReferenceAndPointsTheUserDataAtItself) {
    auto peer = MakeTestPeer(&FillForwarding);
    Data* data = peer->GetData();
    EXPECT_EQ(data->userData, data);
    EXPECT_EQ(data->nativeObject, peer.get());
    EXPECT_FALSE(data->object.IsStrong());
    EXPECT_EQ(Env()->GetObjectRefType(data->object.get()), JNIWeakGlobalRefType);
    EXPECT_TRUE(Env()->IsSameObject(data->object.get(), target));
}

// 100 rounds of two callbacks give CallCount 200, and 2 * i confirms the Java answer reached
// Compute; the test thread created the VM, so it must stay attached afterwards.
TEST_F(Peer, CallbackOnAJavaThreadReachesJavaAndLeavesTheThreadAttached) {
    auto peer = MakeTestPeer(&FillForwarding);
    // More callbacks than a native frame's local capacity: each deletes its own references.
    for (int i = 0; i < 100; ++i) {
        peer->OnEvent(i);
        EXPECT_EQ(peer->Compute(i), 2 * i);
    }
    EXPECT_EQ(CallCount(), 200);
    EXPECT_EQ(peer->defaultEvents, 0);
    EXPECT_EQ(peer->defaultComputes, 0);
    EXPECT_FALSE(ThreadIsDetached());
}

// 21 becomes 42 through Java; the new thread must be attached exactly once for the call and be
// detached again when it returns.
TEST_F(Peer, CallbackFromAPlainThreadAttachesForTheCallOnly) {
    auto peer = MakeTestPeer(&FillForwarding);
    CountingVm vm;
    int result = 0;
    bool detachedAfter = false;
    std::thread([&] {
        result = peer->Compute(21);
        detachedAfter = ThreadIsDetached();
    }).join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(detachedAfter);
    EXPECT_EQ(CountingVm::attaches, 1);
    EXPECT_EQ(CountingVm::detaches, 1);
    EXPECT_EQ(peer->defaultComputes, 0);
    EXPECT_TRUE(CallersEnded());
}

// Each case runs once on the test thread and once on a new thread, so defaults run twice; the
// pending-exception case skips the new thread and so runs once. Only the javaFails case reaches
// Java, adding two calls per run, e.g. 2 * 2 = 4.
TEST_F(Peer, DefaultRunsWhenTheCallbackCannotComplete) {
    struct Case {
        const char* name;
        void (*onEvent)(void*, int);
        int (*compute)(void*, int);
        bool javaFails;
        bool exceptionPendingBefore;
    };
    const Case cases[] = {
        {"empty slots", nullptr, nullptr, false, false},
        {"bridge failure", [](void*, int) { throw NullPointerObjectException("value"); },
         [](void*, int) -> int { throw NullPointerObjectException("value"); }, false, false},
        {"other C++ exception", [](void*, int) { throw std::runtime_error("broken"); },
         [](void*, int) -> int { throw std::bad_alloc(); }, false, false},
        {"Java exception from the callback", &OnEventCallback, &ComputeCallback, true, false},
        {"Java exception pending before the call", &OnEventCallback, &ComputeCallback, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestListener origin;
        auto peer = MakeTestPeer(
            [&](JNIEnv*, TestListenerForJNI::CallbackParams* params) {
                params->onEvent = c.onEvent;
                params->compute = c.compute;
            },
            &origin);
        SetFailing(c.javaFails);
        const int callsBefore = CallCount();
        for (bool onThread : {false, true}) {
            SCOPED_TRACE(onThread ? "plain thread" : "Java thread");
            // A pending exception belongs to one thread, so a fresh thread would never see it.
            if (c.exceptionPendingBefore && onThread) continue;
            if (c.exceptionPendingBefore) {
                jclass error = Env()->FindClass("java/lang/IllegalStateException");
                Env()->ThrowNew(error, "mine");
                Env()->DeleteLocalRef(error);
            }
            int result = 0;
            auto call = [&] {
                peer->OnEvent(3);
                result = peer->Compute(3);
            };
            if (onThread) {
                std::thread(call).join();
            } else {
                call();
            }
            // -3 is the default's answer, so the default must have run in every case.
            EXPECT_EQ(result, -3);
            if (c.exceptionPendingBefore) {
                // Someone else's exception: left to them, and no JNI call made under it.
                EXPECT_EQ(TakePendingException(Env()).message, "mine");
            }
            ExpectNoJavaException(Env());
        }
        SetFailing(false);
        const int runs = c.exceptionPendingBefore ? 1 : 2;
        EXPECT_EQ(peer->defaultEvents, runs);
        EXPECT_EQ(peer->defaultComputes, runs);
        EXPECT_EQ(origin.defaultEvents, runs);
        EXPECT_EQ(origin.defaultComputes, runs);
        EXPECT_EQ(CallCount() - callsBefore, c.javaFails ? 2 * runs : 0);
    }
}

// The only local reference is dropped and GC is requested up to 50 times until the weak reference
// reads as null.
TEST_F(Peer, CollectedJavaObjectCountsAsNoCallback) {
    auto peer = MakeTestPeer(&FillForwarding);
    JNIEnv* env = Env();
    env->DeleteLocalRef(target);
    target = nullptr;
    jclass system = env->FindClass("java/lang/System");
    jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
    for (int i = 0; i < 50 && !env->IsSameObject(peer->GetData()->object.get(), nullptr); ++i) {
        env->CallStaticVoidMethod(system, gc);
        ExpectNoJavaException(env);
        std::this_thread::yield();
    }
    env->DeleteLocalRef(system);
    ASSERT_TRUE(env->IsSameObject(peer->GetData()->object.get(), nullptr)) << "the target was not collected";

    // No Java call is made on the cleared reference.
    EXPECT_THROW(GetCallbackObject(env, *peer->GetData()), CallbackFailedException);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(peer->Compute(4), -4);
    peer->OnEvent(4);
    EXPECT_EQ(peer->defaultComputes, 1);
    EXPECT_EQ(peer->defaultEvents, 1);
}

// With every attach refused, GetCallbackContext gets no environment: Compute answers 0, the
// default never runs and Java is never called.
TEST_F(Peer, WithoutAnEnvironmentTheCallbackDoesNothing) {
    auto peer = MakeTestPeer(&FillForwarding);
    {
        CountingVm vm;
        CountingVm::refuse = true;
        int result = -1;
        std::thread([&] { result = peer->Compute(5); }).join();
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(peer->defaultComputes, 0);
    EXPECT_EQ(CallCount(), 0);
}

TEST_F(Peer, DestroyedOnAThreadUnknownToTheJvmDeletesItsWeakReference) {
    auto peer = MakeTestPeer(&FillForwarding);
    // The handle is the kind of jlong a Java object would hold; DestroyPeerHandle on a thread
    // unknown to the JVM must attach once to delete the weak reference and detach again.
    const jlong handle = reinterpret_cast<jlong>(peer.release());
    CountingVm vm;
    bool detachedAfter = false;
    std::thread([&] {
        DestroyPeerHandle<TestListenerForJNI>(handle);
        detachedAfter = ThreadIsDetached();
    }).join();
    EXPECT_EQ(CountingVm::attaches, 1);
    EXPECT_EQ(CountingVm::detaches, 1);
    EXPECT_TRUE(detachedAfter);

    // The same deletion, watched on the data itself.
    auto data = MakePeerData<Data>(Env(), target);
    std::thread([&] {
        data->Reset();
        detachedAfter = ThreadIsDetached();
    }).join();
    EXPECT_EQ(data->object.get(), nullptr);
    EXPECT_TRUE(detachedAfter);
    // A zero handle is also passed, meaning no peer; the call must return without crashing the
    // test.
    DestroyPeerHandle<TestListenerForJNI>(0);
}

// 16 threads making 250 callbacks each give 4000 callbacks, each with its own attach and detach;
// even steps call OnEvent and odd ones check Compute(t + i) against 2 * (t + i).
TEST_F(Peer, ManyThreadsMakingManyCallbacksLeaveNoThreadAttached) {
    auto peer = MakeTestPeer(&FillForwarding);
    CountingVm vm;
    constexpr int kThreads = 16;
    constexpr int kCallsPerThread = 250;
    std::atomic<int> wrongResults{0};
    std::atomic<int> leftAttached{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                if (i % 2 == 0) {
                    peer->OnEvent(i);
                } else if (peer->Compute(t + i) != 2 * (t + i)) {
                    ++wrongResults;
                }
                if (!ThreadIsDetached()) ++leftAttached;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrongResults, 0);
    EXPECT_EQ(leftAttached, 0);
    EXPECT_EQ(CountingVm::attaches, kThreads * kCallsPerThread);
    EXPECT_EQ(CountingVm::detaches, kThreads * kCallsPerThread);
    EXPECT_EQ(CallCount(), kThreads * kCallsPerThread);
    EXPECT_EQ(peer->defaultEvents + peer->defaultComputes, 0);
    EXPECT_TRUE(CallersEnded());
    // Destroys the peer while CountingVm is still installed; otherwise vm, declared later, would
    // be destroyed first and the peer would release through the real VM.
    peer.reset();
}

namespace {

// A family whose peers share a data type of their own, as the result filters do.
class CTestFilter {
public:
    virtual ~CTestFilter() = default;
};
class CTestCrossFilter : public CTestFilter {};
class TestFilterPeer;

} // namespace

namespace zembrix_jni {
// Gives CTestFilter a Data type of its own, derived from the common Data and reusing its
// constructors.
template <>
class ClassForJNIDataTmpl<CTestFilter> : public ClassForJNIDataTmpl<void> {
public:
    class Data : public ClassForJNIData::Data {
    public:
        using ClassForJNIData::Data::Data;
    };
};
// CTestCrossFilter reuses its parent's specialization, so its peers share the family's Data.
template <>
class ClassForJNIDataTmpl<CTestCrossFilter> : public ClassForJNIDataTmpl<CTestFilter> {};
} // namespace zembrix_jni

// Compile-time checks: a cross-filter peer's Data derives from the filter family's Data, while the
// listener's does not but still derives from the common Data.
static_assert(std::is_base_of_v<ClassForJNIDataTmpl<CTestFilter>::Data,
                                ClassForJNIDataAdapter<TestFilterPeer, CTestCrossFilter>::Data>);
static_assert(!std::is_base_of_v<ClassForJNIDataTmpl<CTestFilter>::Data,
                                 ClassForJNIDataAdapter<TestListenerForJNI, CTestListener>::Data>);
static_assert(std::is_base_of_v<ClassForJNIData::Data, ClassForJNIDataAdapter<TestListenerForJNI, CTestListener>::Data>);
