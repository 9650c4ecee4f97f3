// Class tables and load hooks of the utility module.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_utility_jni {

struct JNIID_UtilityException {
    static inline zembrix_jni::JClass clazz{"com/zembrix/utility/UtilityException"};
    static inline zembrix_jni::JClassSub<jmethodID> createException{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/utility/UtilityException;"};
};

} // namespace zembrix_utility_jni
