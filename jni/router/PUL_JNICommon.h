// Class tables and load hooks of the router module.
#pragma once

#include <jni.h>

#include "JNIClass.h"
#include "JNIException.h"

namespace zembrix_pul_jni {

struct JNIID_OrvantaException {
    static inline zembrix_jni::JClass clazz{"com/zembrix/pul/OrvantaException"};
    static inline zembrix_jni::JClassSub<jmethodID> createException{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/pul/OrvantaException;"};
};

struct JNIID_OrvantaError {
    static inline zembrix_jni::JClass clazz{"com/zembrix/pul/OrvantaError"};
    static inline zembrix_jni::JClassSub<jmethodID> createError{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createError",
        "(ILjava/lang/String;)Lcom/zembrix/pul/OrvantaError;"};
};

using OrvantaJNIError = zembrix_jni::JNIError<JNIID_OrvantaError>;

} // namespace zembrix_pul_jni
