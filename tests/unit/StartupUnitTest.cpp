// Start-up and thread contexts against a hand-made JavaVM.
#include <gtest/gtest.h>

#include "AllInOne_JNICommon.h"
#include "JNICommon.h"

using namespace zembrix_jni;

namespace {

// A JavaVM whose function table answers what a test sets and counts the calls.
struct FakeVm {
    // The function-table callbacks are plain functions with no pointer back to a FakeVm, so their
    // answers and counters are static and shared; each constructor resets them.
    static inline jint getEnvAnswer = JNI_EDETACHED;
    static inline jint attachAnswer = JNI_OK;
    static inline int attachCalls = 0;
    static inline int detachCalls = 0;
    // A non-null pointer that GetEnv and Attach hand out only when their answer is JNI_OK.
    static inline JNIEnv* fakeEnv = reinterpret_cast<JNIEnv*>(0x1000);

    // Any answer other than JNI_OK writes null, so a caller cannot get an environment from a
    // failed call.
    static jint JNICALL GetEnv(JavaVM*, void** env, jint) {
        *env = getEnvAnswer == JNI_OK ? fakeEnv : nullptr;
        return getEnvAnswer;
    }
    static jint JNICALL Attach(JavaVM*, void** env, void*) {
        ++attachCalls;
        *env = attachAnswer == JNI_OK ? fakeEnv : nullptr;
        return attachAnswer;
    }
    static jint JNICALL Detach(JavaVM*) {
        ++detachCalls;
        return JNI_OK;
    }

    // Only these three slots are filled; the rest of the table stays null from its
    // value-initialisation.
    FakeVm() {
        functions.GetEnv = &GetEnv;
        functions.AttachCurrentThread = &Attach;
        functions.DetachCurrentThread = &Detach;
        // vm.functions points into this same object, so a FakeVm is used where it was made and not
        // copied.
        vm.functions = &functions;
        getEnvAnswer = JNI_EDETACHED;
        attachAnswer = JNI_OK;
        attachCalls = detachCalls = 0;
    }

    JNIInvokeInterface_ functions{};
    JavaVM vm{};
};

} // namespace

// GetEnv answers JNI_EDETACHED here, so JNI_OnLoad gets no environment, returns JNI_ERR and leaves
// the global VM unset.
TEST(Startup, OnLoadWithoutEnvironmentReturnsErrorAndStoresNothing) {
    FakeVm fake;
    EXPECT_EQ(JNI_OnLoad(&fake.vm, nullptr), JNI_ERR);
    EXPECT_EQ(JNI_GlobalRef::vm, nullptr);
    // With no VM stored, a context from MakeJNIThreadContext is not attached.
    EXPECT_FALSE(MakeJNIThreadContext().IsAttached());
    JNI_OnUnload(&fake.vm, nullptr);  // no environment: nothing happens
}

TEST(ThreadContext, AttachesOnlyAnUnknownThreadAndDetachesOnlyWhatItAttached) {
    struct Case {
        const char* name;
        jint getEnv;
        jint attach;
        bool attached;
        int attachCalls;
        int detachCalls;
    };
    // A thread GetEnv already knows needs no attach and so no detach; JNI_EVERSION is handled like
    // a detached thread and is attached and then detached.
    const Case cases[] = {
        {"unknown thread", JNI_EDETACHED, JNI_OK, true, 1, 1},
        {"known thread", JNI_OK, JNI_OK, true, 0, 0},
        {"attach fails", JNI_EDETACHED, JNI_ERR, false, 1, 0},
        {"no env for the version", JNI_EVERSION, JNI_OK, true, 1, 1},
    };
    for (const Case& c : cases) {
        FakeVm fake;
        FakeVm::getEnvAnswer = c.getEnv;
        FakeVm::attachAnswer = c.attach;
        {
            // The inner scope makes the destructor run before the counters are checked.
            JNIThreadContext context(&fake.vm);
            EXPECT_EQ(context.Attach(), c.attached) << c.name;
            if (c.attached) {
                EXPECT_FALSE(context.Attach()) << c.name << ": a second attach changes nothing";
            }
            // An environment is available exactly when the context reports being attached.
            EXPECT_EQ(context.GetEnv() != nullptr, c.attached) << c.name;
        }
        EXPECT_EQ(FakeVm::attachCalls, c.attachCalls) << c.name;
        EXPECT_EQ(FakeVm::detachCalls, c.detachCalls) << c.name;
    }
}

TEST(ThreadContext, MovesHandOverTheDutyToDetach) {
    FakeVm fake;
    {
        JNIThreadContext first(&fake.vm);
        ASSERT_TRUE(first.Attach());
        // The move takes over the attachment; first no longer owns one and must not detach.
        JNIThreadContext second(std::move(first));
        EXPECT_FALSE(first.IsAttached());
        EXPECT_TRUE(second.IsAttached());
        JNIThreadContext third(&fake.vm);
        ASSERT_TRUE(third.Attach());
        third = std::move(second);  // detaches its own attachment first
        // One detach so far, from third's own attachment.
        EXPECT_EQ(FakeVm::detachCalls, 1);
    }
    // Leaving the scope adds third's detach of the attachment it took over; first and second own
    // nothing by then.
    EXPECT_EQ(FakeVm::detachCalls, 2);
    // A context made without a VM cannot attach.
    EXPECT_FALSE(JNIThreadContext().Attach());
}
