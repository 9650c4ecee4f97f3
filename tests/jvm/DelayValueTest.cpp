// Delayed values: one initialiser per group, run once with an environment, retried on failure.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "JNICommon.h"
#include "JNIDelayValue.h"
#include "JNIException.h"
#include "JvmHarness.h"

using namespace zembrix_jni;

// The group head holds no initialiser, so try_init fails each time and a read calls the empty
// function, throwing std::bad_function_call.
TEST(DelayValue, GroupWithoutInitialiserNeverCompletes) {
    DelayJNIValue<void> head;
    DelayJNIValue<long> value(head);
    EXPECT_FALSE(head.try_init());
    EXPECT_FALSE(head.try_init());
    EXPECT_THROW(static_cast<void>(static_cast<long>(value)), std::bad_function_call);
}

TEST(DelayValue, InitialiserRunsOnceForTheWholeGroup) {
    DelayJNIValue<void> head;
    DelayJNIValue<long> first(head);
    DelayJNIValue<long> second(head);
    int runs = 0;
    // The group's initialiser fills every member of the group in one run; assigning it does not
    // run it.
    head = [&](JNIEnv* env) {
        EXPECT_NE(env, nullptr);
        ++runs;
        first = 310;
        second = -301;
    };
    // A read before the load hook's start runs the initialiser itself.
    EXPECT_EQ(static_cast<long>(second), -301);
    EXPECT_TRUE(head.try_init());
    EXPECT_EQ(static_cast<long>(first), 310);
    EXPECT_EQ(runs, 1);
}

TEST(DelayValue, FailedAttemptsAreRetriedAtTheNextUse) {
    struct Case {
        const char* name;
        // Each case breaks one thing before the first attempt and mends it afterwards.
        std::function<void()> breakIt;  // makes the first attempt fail
        std::function<void()> mendIt;
        // Without an environment the initialiser is never reached, so only the mended read counts:
        // 1. A throwing initialiser is reached by try_init and by the first read, both failing,
        // then by the mended read: 3.
        int runs;  // attempts that reached the initialiser
    };
    bool initialiserFails = false;
    const Case cases[] = {
        {"no JVM environment", [] { JNI_GlobalRef::vm = nullptr; }, [] { JNI_GlobalRef::vm = zembrix_test::Vm(); }, 1},
        {"initialiser throws", [&] { initialiserFails = true; }, [&] { initialiserFails = false; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelayJNIValue<void> head;
        DelayJNIValue<long> value(head);
        int runs = 0;
        head = [&](JNIEnv*) {
            ++runs;
            if (initialiserFails) throw std::runtime_error("not yet");
            value = 7;
        };
        c.breakIt();
        EXPECT_FALSE(head.try_init());
        EXPECT_ANY_THROW(static_cast<void>(static_cast<long>(value)));
        c.mendIt();
        // The read after mending retries the initialiser; the try_init and read that follow find
        // the group done and do not run it again.
        EXPECT_EQ(static_cast<long>(value), 7);
        EXPECT_TRUE(head.try_init());
        EXPECT_EQ(static_cast<long>(value), 7);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(DelayValue, MissingEnvironmentRaisesNoClassDefFoundError) {
    DelayJNIValue<void> head;
    DelayJNIValue<long> value(head);
    head = [&](JNIEnv*) { value = 1; };
    // With no VM to get an environment from, the read becomes a NoClassDefFoundError with an empty
    // message, not a crash or a silent zero.
    JNI_GlobalRef::vm = nullptr;
    JNINativeFrame(zembrix_test::Env(), [&] { return static_cast<long>(value); });
    JNI_GlobalRef::vm = zembrix_test::Vm();
    const auto raised = zembrix_test::TakePendingException(zembrix_test::Env());
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(raised.message, "");
}

// Eight threads that were never attached read the value at once; the initialiser's yield widens
// the window for a second run.
TEST(DelayValue, ConcurrentFirstReadsOnPlainThreadsRunTheInitialiserOnce) {
    DelayJNIValue<void> head;
    DelayJNIValue<long> value(head);
    std::atomic<int> runs{0};
    head = [&](JNIEnv*) {
        ++runs;
        std::this_thread::yield();
        value = 42;
    };
    constexpr int kThreads = 8;
    std::atomic<int> wrong{0};
    std::atomic<int> leftAttached{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            if (static_cast<long>(value) != 42) ++wrong;
            void* env = nullptr;
            // Reading attaches a plain thread only for the initialiser's run: afterwards GetEnv
            // must answer JNI_EDETACHED, so each thread is left as it came.
            if (zembrix_test::Vm()->GetEnv(&env, kJNIVersion) != JNI_EDETACHED) ++leftAttached;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(leftAttached, 0);
}
