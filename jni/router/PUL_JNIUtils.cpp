/*
 * Implements the router helpers declared in the header. They read the native router out of a Java
 * router's mInstance field, check a native handle, and turn an SDK code either into a raised
 * OrvantaException or into the OrvantaError object that a native returns.
 */
#include "PUL_JNIUtils.h"

using namespace zembrix_jni;

extern "C" zembrix::pul::COrvantaRouter* GetCOrvantaRouterImpl(JNIEnv* env, jobject router) {
    if (router == nullptr) return nullptr;
    return JNINativeFrame(env, [&] {
        const jlong handle = env->GetLongField(router, zembrix_pul_jni::JNIID_OrvantaRouter::mInstance);
        return HandleToPointer<zembrix::pul::COrvantaRouter>(handle);
    });
}

namespace zembrix_pul_jni {

zembrix::pul::COrvantaRouter* Router(jlong instance) {
    return CheckHandle<zembrix::pul::COrvantaRouter>(instance, "instance");
}

void CheckRouterCode(int errorCode) { CheckErrorCode<JNIID_OrvantaException>(errorCode); }

void CheckRouterCode(int errorCode, const char* message) {
    // The null pointer carries no value, only its type, which picks the OrvantaException form of
    // the warning check.
    if (errorCode == 0 || Internal_CheckErrorCodeWarning(errorCode, static_cast<const JNIID_OrvantaException*>(nullptr))) {
        return;
    }
    throw ErrorCodeException<JNIID_OrvantaException>(errorCode, message);
}

jobject MakeErrorResult(JNIEnv* env, int errorCode, const char* message) {
    // Any code that is neither 0 nor a warning has already raised here, so the error object below
    // is built only for success or a warning.
    CheckRouterCode(errorCode, message);
    OrvantaJNIError error;
    if (errorCode != 0) error.SetError(env, errorCode, message);
    return error.GetOrCreateValue(env);
}

} // namespace zembrix_pul_jni
