// Owning and shared handles, and the calling mechanism of the function tables.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "HYX_JNIShares.h"
#include "JNIHandle.h"
#include "JNIShares.h"

using namespace zembrix_jni;

namespace {

// Deleter returns a lambda that captures this, so the Counter must outlive every handle that holds
// the deleter; each call bumps the count before freeing the int.
struct Counter {
    int deletions = 0;
    std::function<void(int*)> Deleter() {
        return [this](int* p) {
            ++deletions;
            delete p;
        };
    }
};

// Base has no virtual destructor, so deleting a Derived through a Base pointer would not run
// ~Derived.
struct Base {
    int value = 1;
};
// Not polymorphic: only a deleter that casts back to Derived frees it correctly.
struct Derived : Base {
    // destroyed points at a flag owned by the test; ~Derived sets it, which is how the tests see
    // that the right destructor ran.
    explicit Derived(bool* destroyed) : destroyed(destroyed) {}
    ~Derived() { *destroyed = true; }
    bool* destroyed;
    // payload owns heap memory, so skipping ~Derived would also leave that memory unfreed.
    std::vector<int> payload = std::vector<int>(8, 7);
};

} // namespace

// Each case builds a fresh handle with a counting deleter, lets it go in a different way, and
// checks the count after the inner scope ends. In "release" the handle gives up the pointer and
// the test frees it itself, so the deleter must stay at 0.
TEST(RetainedPtr, DeleterRunsOnceAndOnlyForANonNullPointer) {
    struct Case {
        const char* name;
        void (*letGo)(RetainedPtr<int>&);
        int deletions;
    };
    // "reset twice" expects 1: the second reset finds the handle already empty and must not call
    // the deleter again.
    const Case cases[] = {
        {"destruction", [](RetainedPtr<int>&) {}, 1},
        {"reset twice", [](RetainedPtr<int>& h) { h.reset(); h.reset(); }, 1},
        {"assign nullptr", [](RetainedPtr<int>& h) { h = nullptr; }, 1},
        {"release", [](RetainedPtr<int>& h) { delete h.release(); }, 0},
        {"moved away", [](RetainedPtr<int>& h) { RetainedPtr<int> other = std::move(h); }, 1},
    };
    for (const Case& c : cases) {
        Counter counter;
        {
            // The braces end the handle's life before the count is read, so destruction itself is
            // counted.
            RetainedPtr<int> handle(new int(5), counter.Deleter());
            c.letGo(handle);
        }
        EXPECT_EQ(counter.deletions, c.deletions) << c.name;
    }

    // A null pointer with a deleter is the edge case: neither the constructor nor RetainExistPtr
    // may call the deleter when the handle goes away.
    bool called = false;
    { RetainedPtr<int> empty(nullptr, [&](int*) { called = true; }); }
    { RetainedPtr<int> adopted = RetainExistPtr(static_cast<int*>(nullptr), [&](int*) { called = true; }); }
    EXPECT_FALSE(called);
}

// Self-move goes through a reference so the same handle is both source and target; the object and
// its deleter must survive untouched, with no deletion.
TEST(RetainedPtr, MovesKeepOwnershipStraight) {
    Counter first, second;
    RetainedPtr<int> a(new int(1), first.Deleter());
    RetainedPtr<int>& alias = a;
    a = std::move(alias);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, 1);
    EXPECT_EQ(first.deletions, 0);

    RetainedPtr<int> b(new int(2), second.Deleter());
    b = std::move(a);  // b's old object goes first, exactly once
    EXPECT_EQ(second.deletions, 1);
    // A moved-from handle is left null, so its destruction at the end of the test deletes nothing.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(*b, 1);
    b.reset();
    EXPECT_EQ(first.deletions, 1);
    EXPECT_EQ(second.deletions, 1);
}

// RetainExistPtr without a deleter borrows the object: the handle's destruction must not free it.
TEST(RetainedPtr, BorrowedObjectOutlivesItsHandle) {
    int object = 3;
    { RetainedPtr<int> borrowed = RetainExistPtr(&object); }
    EXPECT_EQ(object, 3);  // ASan would flag a free of a stack object
}

// MakeRetained<Derived> carries a deleter that frees the object as a Derived. That deleter moves
// into the RetainedPtr<Base>, so ~Derived runs even though Base is not polymorphic.
TEST(RetainedPtr, BaseOwnerDeletesThroughTheDerivedDeleter) {
    bool destroyed = false;
    {
        RetainedPtr<Base> base(MakeRetained<Derived>(&destroyed));
        EXPECT_EQ(base->value, 1);
    }
    EXPECT_TRUE(destroyed);

    destroyed = false;
    RetainedPtr<Derived> derived = MakeRetained<Derived>(&destroyed);
    // StaticWrapRetainer moves the pointer and its deleter into a handle of the base type, leaving
    // the source null with an empty deleter.
    RetainedPtr<const Base> wrapped = StaticWrapRetainer<const Base>(std::move(derived));
    EXPECT_EQ(derived, nullptr);
    EXPECT_FALSE(derived.get_deleter());
    wrapped.reset();
    EXPECT_TRUE(destroyed);

    // Converting an empty handle to its base type gives another empty handle.
    RetainedPtr<Derived> empty;
    RetainedPtr<Base> fromEmpty(std::move(empty));
    EXPECT_EQ(fromEmpty, nullptr);
}

TEST(RetainedPtr, ArraysUseArrayDeletion) {
    // A count of 0 still has to give a non-null pointer. For 64 elements, each byte must start as
    // zero.
    for (std::size_t count : {std::size_t{0}, std::size_t{64}}) {
        RetainedPtr<unsigned char[]> bytes = MakeRetained<unsigned char[]>(count);
        ASSERT_NE(bytes.get(), nullptr);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(bytes[i], 0) << i;
    }
    // A unique_ptr<int[]> can be adopted, and indexing reads through it.
    RetainedPtr<int[]> fromUnique(std::unique_ptr<int[]>(new int[4]{1, 2, 3, 4}));
    EXPECT_EQ(fromUnique[3], 4);
}

// A SharedPtr built from an empty RetainedPtr has no control block, so has_value is false and
// ref_count is 0. Copying it creates no block either.
TEST(SharedPtr, EmptySourcesAndCopiesTouchNoCount) {
    RetainedPtr<int> nothing;
    SharedPtr<int> shared(std::move(nothing));
    EXPECT_FALSE(shared.has_value());
    EXPECT_EQ(shared, nullptr);
    EXPECT_EQ(shared.ref_count(), 0u);
    EXPECT_EQ(shared.get(), nullptr);

    SharedPtr<int> owner = MakeShared<int>(9);
    SharedPtr<int> copy(shared);
    EXPECT_FALSE(copy.has_value());
    SharedPtr<int> second(owner);
    second = shared;  // drops its share of owner's block
    EXPECT_FALSE(second.has_value());
    // After second is reassigned, only owner still holds a share of the block.
    EXPECT_EQ(owner.ref_count(), 1u);
}

// a, b and c share one block (count 3). Moving c into d passes its share along without changing
// the count. After a and b drop theirs, d is the last holder, and its reset runs the deleter
// exactly once.
TEST(SharedPtr, CountsSharesAndDestroysWithTheLastOne) {
    Counter counter;
    SharedPtr<int> a(RetainedPtr<int>(new int(4), counter.Deleter()));
    SharedPtr<int> b(a);
    SharedPtr<int> c;
    c = b;
    c = b;  // same block: no change
    EXPECT_EQ(a.ref_count(), 3u);
    SharedPtr<int> d(std::move(c));
    EXPECT_FALSE(c.has_value());
    EXPECT_EQ(a.ref_count(), 3u);
    a.reset();
    b = nullptr;
    EXPECT_EQ(counter.deletions, 0);
    EXPECT_EQ(*d, 4);
    d.reset();
    EXPECT_EQ(counter.deletions, 1);
}

// extract_retained moves the object and its deleter out into a RetainedPtr but leaves the block in
// place. The SharedPtr then has a value with a null pointer and count 1, and resetting it must not
// delete the object the RetainedPtr now owns.
TEST(SharedPtr, ExtractRetainedTakesTheObjectOutOfTheBlock) {
    Counter counter;
    SharedPtr<int> shared(RetainedPtr<int>(new int(6), counter.Deleter()));
    RetainedPtr<int> taken = shared.extract_retained();
    EXPECT_TRUE(shared.has_value());
    EXPECT_EQ(shared.get(), nullptr);
    EXPECT_EQ(shared.ref_count(), 1u);
    shared.reset();
    EXPECT_EQ(counter.deletions, 0);
    EXPECT_EQ(*taken, 6);
    taken.reset();
    EXPECT_EQ(counter.deletions, 1);
}

// Each of the 20000 objects has one copy in left and one in right. Two threads drop their copies
// at the same time, so the share counts are decremented concurrently, and every object must be
// deleted exactly once.
TEST(SharedPtr, CopiesDroppedOnTwoThreadsDestroyEachObjectOnce) {
    constexpr int kObjects = 20000;
    std::vector<std::atomic<int>> deletions(kObjects);
    std::vector<SharedPtr<int>> left, right;
    left.reserve(kObjects);
    right.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        // The deleter uses the int's own value i as its index into deletions, so it must read *p
        // before the delete.
        SharedPtr<int> owner(RetainedPtr<int>(new int(i), [&deletions](int* p) {
            deletions[*p].fetch_add(1);
            delete p;
        }));
        left.push_back(owner);
        right.push_back(owner);
    }
    // Both threads spin on go until it is set, so their drops overlap as much as possible.
    std::atomic<bool> go{false};
    auto drop = [&go](std::vector<SharedPtr<int>>& copies) {
        while (!go.load()) std::this_thread::yield();
        for (SharedPtr<int>& copy : copies) copy.reset();
    };
    std::thread a(drop, std::ref(left));
    std::thread b(drop, std::ref(right));
    go = true;
    a.join();
    b.join();
    for (int i = 0; i < kObjects; ++i) ASSERT_EQ(deletions[i].load(), 1) << i;
}

namespace {

using IntRecord = HandleRecord<RetainedPtr<int>>;

// The shape of a core-table implementation: C linkage, handles in and out inside records.
ZEMBRIX_SHARES_DECLARE_IMPL(RetainedPtr<int>, PassThrough, PassThroughImpl, (RetainedPtr<int> record), (record))
extern "C" IntRecord PassThroughImpl(IntRecord record) { return IntRecord(std::move(record.ptr())); }

} // namespace

// The static_asserts fix properties of the zembrix_hyx_jni aliases: the retained and shared
// image-data aliases are distinct types, the shared extra-info alias cannot be copied, and the
// retained tag alias moves without throwing.
TEST(HandleRecord, MovesOneHandleAcrossACLinkageCall) {
    static_assert(!std::is_same_v<zembrix_hyx_jni::RetainedPtr_CImageData, zembrix_hyx_jni::SharedPtr_CImageData>);
    static_assert(!std::is_copy_constructible_v<zembrix_hyx_jni::SharedPtr_IntermediateResultExtraInfo_Const>);
    static_assert(std::is_nothrow_move_constructible_v<zembrix_hyx_jni::RetainedPtr_CImageTag>);
    Counter counter;
    RetainedPtr<int> handle(new int(11), counter.Deleter());
    // The handle is moved into a record, passed through the C-linkage function, and moved back
    // out. The deleter must not run at any step.
    RetainedPtr<int> back = std::move(PassThroughImpl(IntRecord(std::move(handle))).ptr());
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(*back, 11);
    EXPECT_EQ(counter.deletions, 0);
    back.reset();
    EXPECT_EQ(counter.deletions, 1);
    // A default-constructed record holds a null handle.
    EXPECT_EQ(IntRecord().ptr(), nullptr);
}

namespace {

int DoubleIt(JNIEnv*, int value) { return value * 2; }

// binderRuns counts how many times a binder body runs. binderFailuresLeft sets how many times
// RetryingBind throws before it binds.
std::atomic<int> binderRuns{0};
std::atomic<int> binderFailuresLeft{0};
// Stays null until RetryingBind succeeds, so calling it before the binder has run is the unbound
// case.
int (*funcTwice)(JNIEnv*, int) = nullptr;
zembrix_jni::CallOnce<void(JNIEnv*)> retryingBinder;
zembrix_jni::CallOnce<void(JNIEnv*)> slowBinder;

void RetryingBind(JNIEnv*) {
    ++binderRuns;
    // fetch_sub returns the old value. Starting from 1, the first run sees 1 and throws; the
    // second sees 0 and binds funcTwice.
    if (binderFailuresLeft.fetch_sub(1) > 0) throw std::runtime_error("not yet");
    funcTwice = &DoubleIt;
}

int (*funcSlow)(JNIEnv*, int) = nullptr;
void SlowBind(JNIEnv*) {
    ++binderRuns;
    // The sleep keeps the binder running long enough for the second caller to arrive while it is
    // still in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    funcSlow = &DoubleIt;
}

} // namespace

// With an empty binder and a null function, the call throws NullPointerFunctionException, whose
// message is the name followed by " not found". A non-null function is called directly without any
// binder.
TEST(TableCall, UnboundEntryRaisesAndAFailedBinderRunsAgain) {
    zembrix_jni::CallOnce<void(JNIEnv*)> none;
    int (*unbound)(JNIEnv*, int) = nullptr;
    try {
        InvokeFuncWithException("MakeJParsedResult", none, unbound, nullptr, 1);
        ADD_FAILURE() << "no exception";
    } catch (const NullPointerFunctionException& e) {
        EXPECT_STREQ(e.what(), "MakeJParsedResult not found");
    }
    // A converter of the table's own file is called directly.
    EXPECT_EQ(InvokeFuncWithException("Direct", none, DoubleIt, nullptr, 5), 10);

    binderRuns = 0;
    binderFailuresLeft = 1;
    retryingBinder = &RetryingBind;
    // The binder's exception reaches the caller and leaves the binder not done. The next call
    // therefore runs it again, and the third call only calls funcTwice, giving binderRuns of 2.
    EXPECT_THROW(InvokeFuncWithException("Twice", retryingBinder, funcTwice, nullptr, 1), std::runtime_error);
    EXPECT_EQ(InvokeFuncWithException("Twice", retryingBinder, funcTwice, nullptr, 4), 8);
    EXPECT_EQ(InvokeFuncWithException("Twice", retryingBinder, funcTwice, nullptr, 5), 10);
    EXPECT_EQ(binderRuns.load(), 2);
}

// Both threads make the first call at once. The second must wait for the single binder run rather
// than run it again or call a still-null funcSlow, so both get 21 * 2 = 42.
TEST(TableCall, ConcurrentFirstCallersWaitForOneBinder) {
    binderRuns = 0;
    slowBinder = &SlowBind;
    std::atomic<bool> go{false};
    int results[2] = {0, 0};
    auto call = [&](int slot) {
        while (!go.load()) std::this_thread::yield();
        results[slot] = InvokeFuncWithException("Slow", slowBinder, funcSlow, nullptr, 21);
    };
    std::thread a(call, 0);
    std::thread b(call, 1);
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(results[0], 42);
    EXPECT_EQ(results[1], 42);
    EXPECT_EQ(binderRuns.load(), 1);
}

// CloseLibrary takes the handle by reference and nulls it. OpenLibrary(nullptr) must give a handle
// through which malloc resolves, while an unknown path or an unknown symbol gives null.
TEST(TableCall, LibraryHandles) {
    ModuleHandle none;
    EXPECT_EQ(none, nullptr);
    // A null handle must not fall back to searching the whole process.
    EXPECT_EQ(static_cast<void*>(GetFuncAddress(none, "malloc").address), nullptr);
    EXPECT_EQ(OpenLibrary("/nonexistent/libnothing.so"), nullptr);

    ModuleHandle program = OpenLibrary(nullptr);
    ASSERT_NE(program, nullptr);
    void* (*allocate)(std::size_t) = GetFuncAddress(program, "malloc");
    EXPECT_NE(allocate, nullptr);
    EXPECT_EQ(static_cast<void*>(GetFuncAddress(program, "NoSuchSymbolAnywhere").address), nullptr);
    CloseLibrary(program);
    EXPECT_EQ(program, nullptr);
    CloseLibrary(program);  // closing a closed handle does nothing
}
