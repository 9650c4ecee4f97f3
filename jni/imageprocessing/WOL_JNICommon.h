// Class table and load hooks of the image-processing module.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_wol_jni {

// Armed at load but never read, so the class is not looked up.
struct JNIID_ImageProcessingModule {
    static inline zembrix_jni::JClass clazz{"com/zembrix/wol/ImageProcessingModule"};
    static inline zembrix_jni::JClassSub<jmethodID> loadCoreModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadCoreModule", "()Z"};
};

} // namespace zembrix_wol_jni
