#include "AllInOne_JNIImplementation.h"

#include "AllInOne_JNICommon.h"
#include "JNIException.h"

namespace zembrix_common_jni {

namespace {

using zembrix_allinone_jni::JNIID_AllInOneModule;
using zembrix_jni::ReentrantOnce;

// Without CoreModule or the method there is nothing to ask: the answer is false.
bool AskJava(JNIEnv* env, const zembrix_jni::JClassSub<jmethodID>& method) {
    zembrix_jni::CheckPendingException(env);
    jclass clazz = JNIID_AllInOneModule::clazz.Get();
    jmethodID id = clazz != nullptr ? method.Get() : nullptr;
    if (clazz == nullptr || id == nullptr) return false;
    return env->CallStaticBooleanMethod(clazz, id) != JNI_FALSE;
}

// A loader check's first answer, kept for the life of the process. Java is asked with no lock and
// no static-initialisation guard held: a Java check that comes back to the same check on its own
// thread asks Java there again instead of waiting for itself.
struct CachedAnswer {
    ReentrantOnce once;
    bool answer = false;
};

bool Answer(JNIEnv* env, CachedAnswer& cached, const zembrix_jni::JClassSub<jmethodID>& method) {
    cached.once.Run([&] { cached.answer = AskJava(env, method); });
    zembrix_jni::CheckPendingException(env);
    return cached.answer;
}

CachedAnswer coreModule;
CachedAnswer barcodeReaderModule;
CachedAnswer orvantaRouterModule;
CachedAnswer codeParserModule;
CachedAnswer documentNormalizerModule;
CachedAnswer imageProcessingModule;
CachedAnswer labelRecognizerModule;

} // namespace

bool LoadCoreModule(JNIEnv* env) { return Answer(env, coreModule, JNIID_AllInOneModule::loadCoreModule); }

bool LoadBarcodeReaderModule(JNIEnv* env) {
    return Answer(env, barcodeReaderModule, JNIID_AllInOneModule::loadBarcodeReaderModule);
}

bool LoadOrvantaRouterModule(JNIEnv* env) {
    return Answer(env, orvantaRouterModule, JNIID_AllInOneModule::loadOrvantaRouterModule);
}

bool LoadCodeParserModule(JNIEnv* env) {
    return Answer(env, codeParserModule, JNIID_AllInOneModule::loadCodeParserModule);
}

bool LoadDocumentNormalizerModule(JNIEnv* env) {
    return Answer(env, documentNormalizerModule, JNIID_AllInOneModule::loadDocumentNormalizerModule);
}

bool LoadImageProcessingModule(JNIEnv* env) {
    return Answer(env, imageProcessingModule, JNIID_AllInOneModule::loadImageProcessingModule);
}

bool LoadLabelRecognizerModule(JNIEnv* env) {
    return Answer(env, labelRecognizerModule, JNIID_AllInOneModule::loadLabelRecognizerModule);
}

bool LoadUtilityModule(JNIEnv*) { return true; }

} // namespace zembrix_common_jni
