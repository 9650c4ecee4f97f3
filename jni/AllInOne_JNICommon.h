// Library entry points and the start-up class table of CoreModule.
#pragma once

#include <jni.h>

#include "JNIClass.h"

namespace zembrix_allinone_jni {

// Method IDs of CoreModule's static loader checks. Each is read by AskJava through one of the
// cached Load*Module functions, and a check answers false when the class or its method cannot be
// found.
struct JNIID_AllInOneModule {
    // Resolved by the default initializer that JNI_OnLoad installs, through the class loader that
    // JNI_OnLoad caches just before.
    static inline zembrix_jni::JClass clazz{"com/zembrix/core/basic_structures/CoreModule"};
    // Each "()Z" member names a static method with no arguments that returns a boolean, called
    // through CallStaticBooleanMethod.
    static inline zembrix_jni::JClassSub<jmethodID> loadCoreModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadCoreModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadBarcodeReaderModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadBarcodeReaderModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadOrvantaRouterModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadOrvantaRouterModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadCodeParserModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadCodeParserModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadDocumentNormalizerModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadDocumentNormalizerModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadImageProcessingModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadImageProcessingModule", "()Z"};
    static inline zembrix_jni::JClassSub<jmethodID> loadLabelRecognizerModule{
        clazz, zembrix_jni::MemberKind::StaticMethod, "loadLabelRecognizerModule", "()Z"};
};

} // namespace zembrix_allinone_jni

// Module hooks, called by JNI_OnLoad and JNI_OnUnload in this order.
jint HYX_JNI_OnLoad(JavaVM* vm, void* reserved);
jint KEX_JNI_OnLoad(JavaVM* vm, void* reserved);
jint PUL_JNI_OnLoad(JavaVM* vm, void* reserved);
jint WOL_JNI_OnLoad(JavaVM* vm, void* reserved);
jint Utility_JNI_OnLoad(JavaVM* vm, void* reserved);
// These run after deferred deletions are shut down and VM-death watching stops, and before
// JNI_Release.
void HYX_JNI_OnUnload(JavaVM* vm, void* reserved);
void KEX_JNI_OnUnload(JavaVM* vm, void* reserved);
void PUL_JNI_OnUnload(JavaVM* vm, void* reserved);
void WOL_JNI_OnUnload(JavaVM* vm, void* reserved);
void Utility_JNI_OnUnload(JavaVM* vm, void* reserved);
