// Class tables, delayed registrations and load hooks of the utility module.
#pragma once

#include <jni.h>

#include "JNIClass.h"
#include "JNIDelayValue.h"

namespace zembrix_utility_jni {

using zembrix_jni::JClass;
using zembrix_jni::JClassSub;
using zembrix_jni::MemberKind;

// The tables are looked up at load in the order they are declared here.

struct JNIID_MultiFrameResultCrossFilter {
    static inline JClass clazz{"com/zembrix/utility/MultiFrameResultCrossFilter"};
};

struct JNIID_ProactiveImageSourceAdapter {
    static inline JClass clazz{"com/zembrix/utility/ProactiveImageSourceAdapter"};
    // Looked up although nothing reads it.
    static inline JClassSub<jfieldID> mInstance{clazz, MemberKind::Field, "mInstance", "J"};
    static inline JClassSub<jmethodID> fetchImage{
        clazz, MemberKind::Method, "fetchImage", "()Lcom/zembrix/core/basic_structures/ImageData;"};
};

struct JNIID_DirectoryFetcher {
    static inline JClass clazz{"com/zembrix/utility/DirectoryFetcher"};
};

struct JNIID_FileFetcher {
    static inline JClass clazz{"com/zembrix/utility/FileFetcher"};
};

// Looked up at load although nothing calls them.
struct JNIID_UtilityModule {
    static inline JClass clazz{"com/zembrix/utility/UtilityModule"};
    static inline JClassSub<jmethodID> loadCoreModule{clazz, MemberKind::StaticMethod, "loadCoreModule", "()Z"};
    static inline JClassSub<jmethodID> loadBarcodeReaderModule{
        clazz, MemberKind::StaticMethod, "loadBarcodeReaderModule", "()Z"};
    static inline JClassSub<jmethodID> loadOrvantaRouterModule{
        clazz, MemberKind::StaticMethod, "loadOrvantaRouterModule", "()Z"};
    static inline JClassSub<jmethodID> loadCodeParserModule{clazz, MemberKind::StaticMethod, "loadCodeParserModule", "()Z"};
    static inline JClassSub<jmethodID> loadDocumentNormalizerModule{
        clazz, MemberKind::StaticMethod, "loadDocumentNormalizerModule", "()Z"};
    static inline JClassSub<jmethodID> loadLabelRecognizerModule{
        clazz, MemberKind::StaticMethod, "loadLabelRecognizerModule", "()Z"};
};

struct JNIID_UtilityException {
    static inline JClass clazz{"com/zembrix/utility/UtilityException"};
    static inline JClassSub<jmethodID> createException{
        clazz, MemberKind::StaticMethod, "createException",
        "(ILjava/lang/String;)Lcom/zembrix/utility/UtilityException;"};
};

// The module's four creation checks, registered with the core's image-source-adapter registry and
// the router's result-filter registry once. Load tries the registrations; when they cannot run yet,
// the first read of an identifier runs them.
struct HL_Ability {
    static inline zembrix_jni::DelayJNIValue<void> initFromHYX;
    static inline zembrix_jni::DelayJNIValue<long> checkIfAbleToCreateCProactiveImageSourceAdapter{initFromHYX};
    static inline zembrix_jni::DelayJNIValue<long> checkIfAbleToCreateCDirectoryFetcher{initFromHYX};
    static inline zembrix_jni::DelayJNIValue<long> checkIfAbleToCreateCFileFetcher{initFromHYX};
    static inline zembrix_jni::DelayJNIValue<long> checkIfAbleToCreateCMultiFrameResultCrossFilter{initFromHYX};
};

} // namespace zembrix_utility_jni
