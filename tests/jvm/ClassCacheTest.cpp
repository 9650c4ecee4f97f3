// The lazy class and member-ID cache inside a real JVM.
#include <gtest/gtest.h>

#include <thread>

#include "JNIClass.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JvmHarness.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::TakePendingException;
using zembrix_test::Vm;

namespace {

// A table over a class that exists: a static method and an instance field, both filled on the
// first read.
struct JNIID_Integer {
    static inline JClass clazz{"java/lang/Integer"};
    static inline JClassSub<jmethodID> valueOf{clazz, MemberKind::StaticMethod, "valueOf", "(I)Ljava/lang/Integer;"};
    static inline JClassSub<jfieldID> value{clazz, MemberKind::Field, "value", "I"};
};

// An absent class with one member, used to show what reading a member of an empty table raises.
struct JNIID_Missing {
    static inline JClass clazz{"com/zembrix/test/DoesNotExist"};
    static inline JClassSub<jmethodID> ctor{clazz, MemberKind::Method, "<init>", "()V"};
};

// An absent class with no members, used for the strict lookup.
struct JNIID_StrictMissing {
    static inline JClass clazz{"com/zembrix/test/AlsoDoesNotExist"};
};

// A class that exists, with one member that is absent and one that is present.
struct JNIID_StringWithMissingMember {
    static inline JClass clazz{"java/lang/String"};
    static inline JClassSub<jmethodID> noSuchMethod{clazz, MemberKind::Method, "noSuchMethod", "()V"};
    static inline JClassSub<jmethodID> length{clazz, MemberKind::Method, "length", "()I"};
};

// Runs what a native would do and returns the Java exception it leaves.
template <typename Body>
zembrix_test::PendingException RaisedBy(Body&& body) {
    // Runs the body as a native would and returns a null jobject; the exception it leaves is then
    // taken and returned.
    JNINativeFrame(Env(), [&] {
        body();
        return jobject{};
    });
    return TakePendingException(Env());
}

} // namespace

TEST(ClassCache, FirstReadOnAForeignThreadFillsTheTableAndDetaches) {
    JNIID_Integer::clazz.InstallDefaultInitializer();
    bool filled = false;
    jint after = JNI_OK;
    // The first read happens on a new thread. GetEnv returning JNI_EDETACHED afterwards shows the
    // thread was detached again once the table was filled.
    std::thread([&] {
        filled = JNIID_Integer::valueOf.Get() != nullptr && JNIID_Integer::value.Get() != nullptr;
        void* env = nullptr;
        after = Vm()->GetEnv(&env, kJNIVersion);
    }).join();
    EXPECT_TRUE(filled);
    EXPECT_EQ(after, JNI_EDETACHED);
    EXPECT_TRUE(JNIID_Integer::clazz.IsInitialized());

    // Installing again after completion changes nothing.
    jclass before = JNIID_Integer::clazz;
    // Assigning a new initialiser after the table is complete must not run it, and the cached
    // class stays the same.
    JNIID_Integer::clazz = [](JNIEnv*) { FAIL() << "initialiser must not run again"; };
    EXPECT_EQ(static_cast<jclass>(JNIID_Integer::clazz), before);
}

TEST(ClassCache, MissingClassLeavesTheLookupExceptionOnceThenRaisesNoClassDefFoundError) {
    JNIID_Missing::clazz.InstallDefaultInitializer();
    // The first attempt leaves the lookup's NoClassDefFoundError pending; once it is taken, the
    // attempt is not repeated.
    JNIID_Missing::clazz.InitOnce();
    const auto first = TakePendingException(Env());
    EXPECT_EQ(first.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(JNIID_Missing::clazz.Get(), nullptr);
    EXPECT_FALSE(Env()->ExceptionCheck()) << "the attempt is done and not repeated";

    // A native that needs the empty table names the class instead of using a null ID.
    const auto raised = RaisedBy([] { jmethodID id = JNIID_Missing::ctor; (void)id; });
    EXPECT_EQ(raised.className, "java.lang.NoClassDefFoundError");
    EXPECT_EQ(raised.message, "com/zembrix/test/DoesNotExist");
}

TEST(ClassCache, StrictReadOfAMissingClassLeavesNothingPendingAndIsFinal) {
    JNIID_StrictMissing::clazz.InstallDefaultInitializer();
    // The strict lookup leaves nothing pending. The later InitOnce raises nothing either, so the
    // failed lookup is final.
    JNIID_StrictMissing::clazz.InitOnceStrict();
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_FALSE(JNIID_StrictMissing::clazz.IsInitialized());
    JNIID_StrictMissing::clazz.InitOnce();
    EXPECT_FALSE(Env()->ExceptionCheck());
}

TEST(ClassCache, MissingMemberLeavesTheOthersAndRaisesNoSuchMethodError) {
    JNIID_StringWithMissingMember::clazz.InstallDefaultInitializer();
    // A missing member raises NoSuchMethodError, but the other member, length, is still filled.
    JNIID_StringWithMissingMember::clazz.InitOnce();
    EXPECT_EQ(TakePendingException(Env()).className, "java.lang.NoSuchMethodError");
    EXPECT_NE(JNIID_StringWithMissingMember::length.Get(), nullptr);

    const auto raised = RaisedBy([] { jmethodID id = JNIID_StringWithMissingMember::noSuchMethod; (void)id; });
    EXPECT_EQ(raised.className, "java.lang.NoSuchMethodError");
    // The message has the form class.member followed by the signature.
    EXPECT_EQ(raised.message, "java/lang/String.noSuchMethod()V");
}
