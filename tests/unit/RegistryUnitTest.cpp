// Reference-count registries and two-way maps, with a small counted type of our own.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "JNIRegistry.h"
#include "ZembrixCore.h"

using namespace zembrix_jni;
using zembrix::basic_structures::CCloneableImpl;

namespace {

// A counted interface laid out like the SDK's: its own Clone, Retain and Release.
class TestCounted {
public:
    virtual ~TestCounted() = default;
    virtual int Value() const = 0;
    virtual TestCounted* Clone() const = 0;
    virtual TestCounted* Retain() = 0;
    virtual void Release() = 0;
};

// CCloneableImpl supplies the Clone, Retain, Release and GetReferenceCount that the tests call; a
// newly made object reads a count of 1, so two registry retains bring it to 3.
class TestCountedImpl final : public CCloneableImpl<TestCounted, TestCountedImpl> {
public:
    explicit TestCountedImpl(int value, std::function<void()> onDestroy = {})
        : value(value), onDestroy(std::move(onDestroy)) {}
    // The copy keeps the value but not onDestroy, so a clone never runs its original's hook; the
    // Clone test reads the clone's count as 1.
    TestCountedImpl(const TestCountedImpl& other) : CCloneableImpl(other), value(other.value) {}
    // destroyed is raised before the hook runs, so a hook that destroys another object adds a
    // second count: the reentrancy test expects 2.
    ~TestCountedImpl() override {
        ++destroyed;
        if (onDestroy) onDestroy();
    }
    int Value() const override { return value; }

    // Shared by every instance and every test, so SetUp and the reentrancy loop reset it to 0.
    static inline std::atomic<int> destroyed{0};

private:
    int value;
    std::function<void()> onDestroy;
};

// Each test gets a fresh manager, which holds no counts when the test starts.
class Registry : public testing::Test {
protected:
    void SetUp() override { TestCountedImpl::destroyed = 0; }
    RetainablesManager<TestCounted> manager;
};

} // namespace

TEST_F(Registry, ReleaseGivesBackOnlyWhatWasCounted) {
    auto* object = new TestCountedImpl(1);
    // Each registry Retain takes one SDK reference and returns the same pointer: 1, then 2, then
    // 3.
    EXPECT_EQ(manager.Retain(object), object);
    manager.Retain(object);
    EXPECT_EQ(object->GetReferenceCount(), 3);

    manager.Release(object);
    EXPECT_EQ(object->GetReferenceCount(), 2);
    manager.Release(object);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    // The registry has no count left for object, so this Release leaves its SDK count at 1 instead
    // of dropping it to 0.
    manager.Release(object);  // its counts are gone
    EXPECT_EQ(object->GetReferenceCount(), 1);

    auto* stranger = new TestCountedImpl(2);
    manager.Release(stranger);  // never counted
    EXPECT_EQ(stranger->GetReferenceCount(), 1);

    // Add adopts the caller's own reference: the registry's release is the last one.
    EXPECT_EQ(manager.Add(object), object);
    // Add takes no new SDK reference: the registry now counts two for object while its SDK count
    // is still 1. The Retain below raises it to 2, so the first Release returns to 1 and the
    // second destroys it.
    manager.Add(object);
    object->Retain();
    manager.Release(object);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    EXPECT_EQ(TestCountedImpl::destroyed, 0);
    manager.Release(object);
    EXPECT_EQ(TestCountedImpl::destroyed, 1);
    // stranger was never counted by the registry, so only its own Release frees it.
    stranger->Release();
}

TEST_F(Registry, CloneCountsTheNewObjectNotTheOriginal) {
    auto* original = new TestCountedImpl(7);
    // The registry counts the new object, not the original: both read 1 afterwards.
    TestCounted* clone = manager.Clone(original);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, original);
    EXPECT_EQ(clone->Value(), 7);
    EXPECT_EQ(original->GetReferenceCount(), 1);
    EXPECT_EQ(static_cast<TestCountedImpl*>(clone)->GetReferenceCount(), 1);

    // original has no registry count, so only the clone's Release reaches the SDK and destroys it.
    manager.Release(original);  // not counted
    EXPECT_EQ(original->GetReferenceCount(), 1);
    manager.Release(clone);
    EXPECT_EQ(TestCountedImpl::destroyed, 1);
    original->Release();
}

TEST_F(Registry, ClearReleasesEachCountAndEmptiesTheRegistry) {
    auto* thrice = new TestCountedImpl(1);
    auto* once = new TestCountedImpl(2);
    for (int i = 0; i < 3; ++i) manager.Retain(thrice);
    manager.Retain(once);

    // Clear gives back every count it held: thrice drops from 4 to 1 and once from 2 to 1. Later
    // Releases find nothing to give back.
    manager.Clear();
    EXPECT_EQ(thrice->GetReferenceCount(), 1);
    EXPECT_EQ(once->GetReferenceCount(), 1);
    manager.Release(thrice);
    manager.Release(once);
    EXPECT_EQ(thrice->GetReferenceCount(), 1);
    EXPECT_EQ(once->GetReferenceCount(), 1);
    thrice->Release();
    once->Release();
    EXPECT_EQ(TestCountedImpl::destroyed, 2);
}

// An SDK release may destroy the object and run code that uses the same registry: the
// registry's lock must not be held around it.
TEST_F(Registry, ReleaseThatReentersTheRegistryDoesNotDeadlock) {
    struct Case {
        const char* name;
        std::function<void(RetainablesManager<TestCounted>&, TestCounted*)> dropLast;
    };
    const Case cases[] = {
        {"Release", [](auto& m, TestCounted* p) { m.Release(p); }},
        {"Clear", [](auto& m, TestCounted*) { m.Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCountedImpl::destroyed = 0;
        auto* child = new TestCountedImpl(2);
        // The parent's hook runs inside its own destruction and uses the same manager for child;
        // if the registry held its lock while calling the SDK's Release, the hook would block on
        // it.
        auto* parent = new TestCountedImpl(1, [this, child] {
            manager.Retain(child);
            manager.Release(child);
            child->Release();
        });
        // Add adopts the parent's only reference, so dropLast gives back the last one and destroys
        // parent, then child: destroyed reads 2.
        manager.Add(parent);
        c.dropLast(manager, parent);
        EXPECT_EQ(TestCountedImpl::destroyed, 2);
    }
}

// Whichever of Release and Clear removes a count under the lock makes the SDK call, so every
// reference taken is given back exactly once.
TEST_F(Registry, RacingReleaseAndClearGiveEachReferenceBackOnce) {
    auto* object = new TestCountedImpl(1);
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};
    // Clear runs in a loop while the workers retain and release, so a worker's Release may find
    // its count already taken by Clear; either way the SDK sees one Release for each Retain.
    std::thread clearer([&] {
        while (!done) manager.Clear();
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                manager.Retain(object);
                manager.Release(object);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    done = true;
    clearer.join();
    // Empties whatever the clearer's last pass did not see; a final count of 1 shows no reference
    // was lost or given back twice.
    manager.Clear();
    EXPECT_EQ(object->GetReferenceCount(), 1);
    object->Release();
}

TEST_F(Registry, RetainGuardReleasesOnceWhereverItWasMoved) {
    auto* object = new TestCountedImpl(1);
    {
        // MakeRetain takes one reference: 1 becomes 2.
        auto guard = manager.MakeRetain(object);
        EXPECT_EQ(guard.Get(), object);
        EXPECT_EQ(object->GetReferenceCount(), 2);
        RetainablesManager<TestCounted>::RetainGuard moved(std::move(guard));
        RetainablesManager<TestCounted>::RetainGuard assigned;
        assigned = std::move(moved);
        // After the two moves only assigned holds the reference, which it gives back when the
        // scope ends.
        guard.Reset();  // moved from: releases nothing
        EXPECT_EQ(object->GetReferenceCount(), 2);
    }
    EXPECT_EQ(object->GetReferenceCount(), 1);

    // Assigning over a holding guard gives its own reference back first.
    auto first = manager.MakeRetain(object);
    auto second = manager.MakeRetain(object);
    EXPECT_EQ(object->GetReferenceCount(), 3);
    // first gives back its own reference before taking second's: 3 becomes 2.
    first = std::move(second);
    EXPECT_EQ(object->GetReferenceCount(), 2);
    first.Reset();
    // A guard that holds nothing gives back nothing, so the second Reset leaves the count at 1.
    first.Reset();
    EXPECT_EQ(object->GetReferenceCount(), 1);
    object->Release();
}

TEST(BiMapTest, InsertAndEraseKeepBothDirectionsInStep) {
    BiMap<int, char> map;
    EXPECT_TRUE(map.insert({1, 'a'}).second);
    EXPECT_TRUE(map.insert({2, 'b'}).second);

    // An existing key changes nothing, also with another value.
    auto [position, inserted] = map.insert({1, 'z'});
    // The existing entry's iterator comes back with inserted false, and 'z' is never added to the
    // value side.
    EXPECT_FALSE(inserted);
    EXPECT_EQ(position->second, 'a');
    EXPECT_EQ(map.find_by_value('z'), map.end_by_value());
    ASSERT_NE(map.find_by_value('a'), map.end_by_value());
    EXPECT_EQ(map.find_by_value('a')->second, 1);

    struct Case {
        const char* name;
        std::function<void(BiMap<int, char>&)> erase;
        int key;
        char value;
    };
    const Case cases[] = {
        {"by key", [](auto& m) { m.erase_by_key(1); }, 1, 'a'},
        {"by value", [](auto& m) { m.erase_by_value('b'); }, 2, 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.erase(map);
        EXPECT_EQ(map.find(c.key), map.end());
        EXPECT_EQ(map.find_by_value(c.value), map.end_by_value());
        // The second erase finds the entry gone and changes nothing.
        c.erase(map);  // absent: nothing
    }
    // Key 1 and value 'b' are both free again, so this pair inserts.
    EXPECT_TRUE(map.insert({1, 'b'}).second);
    EXPECT_EQ(map.find_by_key(1)->second, 'b');
    EXPECT_EQ(map.find_by_value('b')->second, 1);
}
