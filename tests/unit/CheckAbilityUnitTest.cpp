// The peer-creation registry with plain checks: the object stands for a bit mask of the entries
// that accept it, and each check logs that it was consulted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "JNICheckAbility.h"

using namespace zembrix_jni;

namespace {

// The log is shared under a mutex because the second test runs the checks on sixteen threads.
std::mutex g_logMutex;
std::vector<int> g_consulted;

// Each tag sets one bit, and the mask is shifted left once. For example, {1,2} gives mask 6 and
// object value 12.
jobject Accepted(std::initializer_list<int> tags) {
    std::uintptr_t mask = 0;
    for (int tag : tags) mask |= std::uintptr_t{1} << tag;
    return reinterpret_cast<jobject>(mask << 1);  // never null
}

// The check verifies the user data it was registered with (Tag + 100), logs that it was consulted,
// and accepts when bit Tag of the object's mask is set.
template <int Tag>
bool TaggedCheck(JNIEnv*, jobject object, void* userData) {
    EXPECT_EQ(userData, reinterpret_cast<void*>(Tag + 100));
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_consulted.push_back(Tag);
    return ((reinterpret_cast<std::uintptr_t>(object) >> 1) & (std::uintptr_t{1} << Tag)) != 0;
}

template <int Tag>
std::int64_t AddTagged(CheckAbility& registry, std::int32_t priority) {
    return registry.Add(nullptr, priority, &TaggedCheck<Tag>, reinterpret_cast<void*>(Tag + 100));
}

// Returns the log and leaves it empty, so each check is compared on its own.
std::vector<int> TakeLog() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return std::exchange(g_consulted, {});
}

} // namespace

// Ids count from 1 in registration order: late = 1, tieFirst = 2, middle = 3, tieSecond = 4.
// Entries are consulted by ascending priority, ties by registration, giving tags 1, 3, 2, 0.
TEST(CheckAbilityTest, ConsultsByPriorityThenRegistrationAndTheFirstAcceptingEntryDecides) {
    CheckAbility registry;
    const std::int64_t late = AddTagged<0>(registry, 5);
    const std::int64_t tieFirst = AddTagged<1>(registry, -3);
    const std::int64_t middle = AddTagged<2>(registry, 0);
    const std::int64_t tieSecond = AddTagged<3>(registry, -3);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(tieSecond, 4);

    // No entry accepts: every entry is consulted, in order, and nobody wins.
    EXPECT_FALSE(registry.Check(nullptr, Accepted({}), 999));
    EXPECT_EQ(TakeLog(), (std::vector<int>{1, 3, 2, 0}));

    struct Case {
        const char* name;
        jobject object;
        std::int64_t caller;
        bool expected;
        std::vector<int> consulted;
    };
    // The walk stops at the first entry that accepts, or at the caller's own entry if it rejects.
    // Check is true only when the caller is that first acceptor. For example, Accepted({1,2}) for
    // `middle` stops at tag 1 and gives false.
    const Case cases[] = {
        {"sole acceptor asks", Accepted({2}), middle, true, {1, 3, 2}},
        {"another entry accepts first", Accepted({1, 2}), middle, false, {1}},
        {"tie: the entry added first wins", Accepted({1, 3}), tieFirst, true, {1}},
        {"tie: the entry added second loses", Accepted({1, 3}), tieSecond, false, {1}},
        {"caller rejects before a later entry accepts", Accepted({0}), tieSecond, false, {1, 3}},
        {"unknown id never wins", Accepted({0}), 999, false, {1, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry.Check(nullptr, c.object, c.caller), c.expected);
        EXPECT_EQ(TakeLog(), c.consulted);
    }
}

namespace {

// These are globals because the registry is a template argument to CheckAbilityWithDefault below.
CheckAbility g_defaultRegistry;
std::atomic<int> g_defaultConsulted{0};
std::atomic<bool> g_defaultAccepts{true};

// A null user data marks the default entry's check.
bool DefaultCheck(JNIEnv*, jobject, void* userData) {
    EXPECT_EQ(userData, nullptr);
    ++g_defaultConsulted;
    return g_defaultAccepts;
}

} // namespace

TEST(CheckAbilityTest, DefaultEntryIsRegisteredOnceByConcurrentFirstChecks) {
    constexpr auto check = &CheckAbilityWithDefault<g_defaultRegistry, DefaultCheck>;
    const std::int64_t specific = AddTagged<0>(g_defaultRegistry, -300);
    constexpr int kThreads = 16;
    std::atomic<int> ready{0};
    std::atomic<int> defaultWins{0};
    std::vector<std::thread> threads;
    // All threads spin until every one is ready, so that the first checks race to register the
    // default.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ++ready;
            while (ready < kThreads) std::this_thread::yield();
            // The specific entry rejects an empty mask, and the default accepts, so every thread's
            // check with caller 0 is expected to succeed.
            if (check(nullptr, Accepted({}), 0)) {
                ++defaultWins;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(defaultWins, kThreads);
    TakeLog();

    // One default entry only: a walk past every entry consults it once.
    g_defaultAccepts = false;
    g_defaultConsulted = 0;
    EXPECT_FALSE(check(nullptr, Accepted({}), 999));
    // A single consultation shows that only one default entry was registered. The log shows the
    // specific entry was walked past first.
    EXPECT_EQ(g_defaultConsulted, 1);
    EXPECT_EQ(TakeLog(), (std::vector<int>{0}));
    g_defaultAccepts = true;

    // The specific entry, consulted first, takes the objects it accepts from the default.
    EXPECT_TRUE(check(nullptr, Accepted({0}), specific));
    EXPECT_FALSE(check(nullptr, Accepted({0}), 0));
    TakeLog();
}
