#include "AllInOne_JNIImplementation.h"

#include "AllInOne_JNICommon.h"
#include "JNIException.h"

namespace zembrix_common_jni {

namespace {

using zembrix_allinone_jni::JNIID_AllInOneModule;

// Without CoreModule or the method there is nothing to ask: the answer is false.
bool AskJava(JNIEnv* env, const zembrix_jni::JClassSub<jmethodID>& method) {
    zembrix_jni::CheckPendingException(env);
    jclass clazz = JNIID_AllInOneModule::clazz.Get();
    jmethodID id = clazz != nullptr ? method.Get() : nullptr;
    if (clazz == nullptr || id == nullptr) return false;
    return env->CallStaticBooleanMethod(clazz, id) != JNI_FALSE;
}

bool Answer(JNIEnv* env, bool cached) {
    zembrix_jni::CheckPendingException(env);
    return cached;
}

} // namespace

bool LoadCoreModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadCoreModule);
    return Answer(env, answer);
}

bool LoadBarcodeReaderModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadBarcodeReaderModule);
    return Answer(env, answer);
}

bool LoadOrvantaRouterModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadOrvantaRouterModule);
    return Answer(env, answer);
}

bool LoadCodeParserModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadCodeParserModule);
    return Answer(env, answer);
}

bool LoadDocumentNormalizerModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadDocumentNormalizerModule);
    return Answer(env, answer);
}

bool LoadImageProcessingModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadImageProcessingModule);
    return Answer(env, answer);
}

bool LoadLabelRecognizerModule(JNIEnv* env) {
    static const bool answer = AskJava(env, JNIID_AllInOneModule::loadLabelRecognizerModule);
    return Answer(env, answer);
}

bool LoadUtilityModule(JNIEnv*) { return true; }

} // namespace zembrix_common_jni
