// Each native failure becomes its Java exception with the exact message.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "JNIClass.h"
#include "JNIException.h"
#include "JNIText.h"
#include "JvmHarness.h"
#include "core/HYX_JNICommon.h"
#include "router/PUL_JNICommon.h"

using namespace zembrix_jni;
using zembrix_test::Env;
using zembrix_test::TakePendingException;

namespace {

// Test classes whose static factories take (int, String): per the cases below, a throwing factory
// must surface as IllegalStateException "factory failed for <code>", and a null result as
// RuntimeException carrying the message.
struct JNIID_ThrowingFactoryException {
    static inline JClass clazz{"com/zembrix/test/ThrowingFactoryException"};
    static inline JClassSub<jmethodID> createException{clazz, MemberKind::StaticMethod, "createException",
                                                       "(ILjava/lang/String;)Lcom/zembrix/test/ThrowingFactoryException;"};
};

struct JNIID_NullFactoryException {
    static inline JClass clazz{"com/zembrix/test/NullFactoryException"};
    static inline JClassSub<jmethodID> createException{clazz, MemberKind::StaticMethod, "createException",
                                                       "(ILjava/lang/String;)Lcom/zembrix/test/NullFactoryException;"};
};

// Its class lookup is expected to fail, and the JNIError test relies on that.
struct JNIID_MissingError {
    static inline JClass clazz{"com/zembrix/test/MissingError"};
    static inline JClassSub<jmethodID> createError{clazz, MemberKind::StaticMethod, "createError",
                                                   "(ILjava/lang/String;)Lcom/zembrix/test/MissingError;"};
};

// Looks the getter up on the object's runtime class and calls it with no arguments.
int ErrorCodeOf(JNIEnv* env, jobject object, const char* getter) {
    jclass clazz = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(clazz, getter, "()I");
    const int code = env->CallIntMethod(object, id);
    zembrix_test::ExpectNoJavaException(env);
    env->DeleteLocalRef(clazz);
    return code;
}

// Gives "<null>" for a null result so tests can tell a null string from an empty one; the local
// reference is deleted only when there is one.
std::string TextOf(JNIEnv* env, jobject object, const char* getter) {
    jclass clazz = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(clazz, getter, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(object, id));
    zembrix_test::ExpectNoJavaException(env);
    std::string result = text == nullptr ? "<null>" : JavaStringToUtf8(env, text);
    if (text != nullptr) env->DeleteLocalRef(text);
    env->DeleteLocalRef(clazz);
    return result;
}

} // namespace

// Each failure runs inside JNINativeFrame with a body that would return 42; the frame must catch
// it, return 0 and leave the mapped Java exception pending, and TakePendingException reads and
// clears it so the next case starts clean. The CheckIndex messages give the inclusive valid range:
// a count of 3 gives "[0, 2]" for both -1 and 3, and a count of 0 gives "[0, -1]".
TEST(NativeExceptions, EachMemberRaisesItsJavaClassWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* javaClass;
        const char* message;
    };
    const Case cases[] = {
        {"null handle", [] { CheckHandle<int>(0, "x"); }, "java.lang.NullPointerException", "x is null"},
        {"missing function", [] { throw NullPointerFunctionException("MakeJParsedResult"); },
         "java.lang.UnsatisfiedLinkError", "MakeJParsedResult not found"},
        {"index on empty", [] { CheckIndex(0, 0); }, "java.lang.ArrayIndexOutOfBoundsException",
         "index is out of range: [0, -1]"},
        {"index -1", [] { CheckIndex(-1, 3); }, "java.lang.ArrayIndexOutOfBoundsException",
         "index is out of range: [0, 2]"},
        {"index == count", [] { CheckIndex(3, 3); }, "java.lang.ArrayIndexOutOfBoundsException",
         "index is out of range: [0, 2]"},
        {"no environment", [] { throw JNINoClassDefFoundException(); }, "java.lang.NoClassDefFoundError", ""},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "java.lang.OutOfMemoryError", "Out of native memory"},
        {"std::exception", [] { throw std::runtime_error("broken \xF0\x9F\x98\x80 state"); }, "java.lang.Error",
         "broken \xF0\x9F\x98\x80 state"},
        {"warning code in the core", [] { CheckErrorCode<zembrix_hyx_jni::JNIID_CoreException>(-10076); },
         "com.zembrix.core.CoreException", HYX_GetErrorString(-10076)},
        {"factory throws", [] { throw ErrorCodeException<JNIID_ThrowingFactoryException>(-10005, "m"); },
         "java.lang.IllegalStateException", "factory failed for -10005"},
        {"factory yields null", [] { throw ErrorCodeException<JNIID_NullFactoryException>(-10005, "lost file"); },
         "java.lang.RuntimeException", "lost file"},
    };
    // A void body that finishes normally must leave no exception pending.
    JNINativeFrame(Env(), [] {});  // nothing raised by an empty body
    ASSERT_FALSE(Env()->ExceptionCheck());
    // Both factory classes are set up with InstallDefaultInitializer before any case throws their
    // ErrorCodeException.
    JNIID_ThrowingFactoryException::clazz.InstallDefaultInitializer();
    JNIID_NullFactoryException::clazz.InstallDefaultInitializer();
    for (const Case& c : cases) {
        const jint zero = JNINativeFrame(Env(), [&] {
            c.fail();
            return jint{42};
        });
        EXPECT_EQ(zero, 0) << c.name;
        const auto raised = TakePendingException(Env());
        EXPECT_EQ(raised.className, c.javaClass) << c.name;
        EXPECT_EQ(raised.message, c.message) << c.name;
    }
}

// The raised core exception must expose the code through getErrorCode and carry HYX_GetErrorString
// of that code as its message; a code of 0 must raise nothing.
TEST(NativeExceptions, ErrorCodeExceptionCarriesTheCodeAndTheSdkMessage) {
    JNINativeFrame(Env(), [] { CheckErrorCode<zembrix_hyx_jni::JNIID_CoreException>(-10005); });
    jthrowable raised = Env()->ExceptionOccurred();
    ASSERT_NE(raised, nullptr);
    Env()->ExceptionClear();
    EXPECT_EQ(ErrorCodeOf(Env(), raised, "getErrorCode"), -10005);
    EXPECT_EQ(TextOf(Env(), raised, "getMessage"), HYX_GetErrorString(-10005));
    Env()->DeleteLocalRef(raised);

    JNINativeFrame(Env(), [] { CheckErrorCode<zembrix_hyx_jni::JNIID_CoreException>(0); });
    EXPECT_FALSE(Env()->ExceptionCheck());
}

// CheckPendingException must leave the body as soon as it sees the pending exception, so the
// ADD_FAILURE line is never reached, and the frame passes the Java exception on unchanged.
TEST(NativeExceptions, AJavaExceptionAlreadyPendingReachesTheCallerUnchanged) {
    JNIEnv* env = Env();
    JNINativeFrame(env, [env] {
        jclass clazz = env->FindClass("java/lang/IllegalArgumentException");
        env->ThrowNew(clazz, "from Java");
        env->DeleteLocalRef(clazz);
        CheckPendingException(env);
        ADD_FAILURE() << "CheckPendingException must stop the native";
    });
    auto raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(raised.message, "from Java");

    // A later failure of the same native does not replace the first exception.
    JNINativeFrame(env, [env] {
        jclass clazz = env->FindClass("java/lang/IllegalArgumentException");
        env->ThrowNew(clazz, "first");
        env->DeleteLocalRef(clazz);
        // Thrown after "first" is already pending; TakePendingException must still report "first".
        throw NullPointerObjectException("second");
    });
    raised = TakePendingException(env);
    EXPECT_EQ(raised.message, "first");
}

// A default-constructed error yields a Java object with code 0 and a null error string; SetError
// replaces both, and every object made here is deleted at the end.
TEST(NativeExceptions, JNIErrorDefaultsToSuccessAndCarriesCodeAndMessage) {
    JNIEnv* env = Env();
    zembrix_pul_jni::OrvantaJNIError unset;
    jobject success = unset.GetOrCreateValue(env);
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(ErrorCodeOf(env, success, "getErrorCode"), 0);
    EXPECT_EQ(TextOf(env, success, "getErrorString"), "<null>");

    zembrix_pul_jni::OrvantaJNIError warning;
    warning.SetError(env, -10077, HYX_GetErrorString(-10077));
    jobject value = warning.GetOrCreateValue(env);
    EXPECT_EQ(ErrorCodeOf(env, value, "getErrorCode"), -10077);
    EXPECT_EQ(TextOf(env, value, "getErrorString"), HYX_GetErrorString(-10077));
    env->DeleteLocalRef(success);
    env->DeleteLocalRef(value);
}

// When the error class cannot be found, GetOrCreateValue returns nullptr and raises instead:
// NoClassDefFoundError with no code set, and a RuntimeException carrying the stored message once
// SetError has run.
TEST(NativeExceptions, JNIErrorWithoutItsClassRaisesInsteadOfReturning) {
    JNIEnv* env = Env();
    JNIID_MissingError::clazz.InstallDefaultInitializer();
    JNIError<JNIID_MissingError> error;
    EXPECT_EQ(error.GetOrCreateValue(env), nullptr);
    EXPECT_EQ(TakePendingException(env).className, "java.lang.NoClassDefFoundError");

    JNIError<JNIID_MissingError> again;
    again.SetError(env, -10076, "warned");
    EXPECT_EQ(again.GetOrCreateValue(env), nullptr);
    const auto raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.RuntimeException");
    EXPECT_EQ(raised.message, "warned");
}
