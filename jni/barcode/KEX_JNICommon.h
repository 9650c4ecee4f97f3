// Class tables and load hooks of the barcode module.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_kex_jni {

struct JNIID_BarcodeReaderException {
    static inline zembrix_jni::JClass clazz{"com/zembrix/kex/BarcodeReaderException"};
    static inline zembrix_jni::JClassSub<jmethodID> createException{
        clazz, zembrix_jni::MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/kex/BarcodeReaderException;"};
};

} // namespace zembrix_kex_jni
