// Class tables and load hooks of the core module.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_hyx_jni {

struct JNIID_CoreException {
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/CoreException"};
    static inline zembrix_jni::JClassSub<jmethodID> createException{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/core/CoreException;"};
};

} // namespace zembrix_hyx_jni
