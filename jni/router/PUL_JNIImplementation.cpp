// Natives of com/zembrix/pul: router creation, settings, templates and model buffers.
#include <memory>

#include "JNIArray.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "JNIPeer.h"
#include "JNIString.h"
#include "JNIText.h"
#include "PUL_JNICommon.h"
#include "PUL_JNIRuns.h"
#include "PUL_JNIShares.h"
#include "PUL_JNIUtils.h"
#include "ZembrixOrvantaRouter.h"
#include "com_zembrix_pul_OrvantaRouter.h"
#include "com_zembrix_pul_OrvantaRouterModule.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;
using zembrix::pul::COrvantaRouter;

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeCreateInstance(JNIEnv* env, jobject thiz) {
    return JNINativeFrame(env, [&] {
        // The unique_ptr owns the new router until WatchRuns returns, so a throw from WatchRuns
        // deletes the router instead of leaking it. Only after that is ownership handed to Java as
        // a handle.
        std::unique_ptr<COrvantaRouter> router(new COrvantaRouter());
        WatchRuns(env, thiz, router.get());
        return PointerToHandle(router.release());
    });
}

namespace {

// Deleting the router stops it and joins its threads; only then can nothing call what it held. A
// router that the thread exiting from inside a callback may run on is left as it is: its deletion
// would join that thread, which never returns. So is one whose deletion the exit's bound cuts
// short, with its watch, which it still reports to.
void DestroyRouter(JNIEnv* env, COrvantaRouter* router) {
    if (ExitMayRunOn(router)) return;
    // The buffered-items manager is forgotten and the runs are detached while the router can still
    // be asked for its managers. After the delete below, neither call could reach it.
    ForgetBufferedItemsManager(env, router->GetBufferedItemsManager());
    RouterRuns* runs = UnwatchRuns(router);
    const bool deleted = RunWithinExitBound({router, router->GetIntermediateResultManager()}, [router] {
        // Both hold guards are built before the delete and end after it. Whatever they release
        // therefore happens only once the router, and its joining of threads, is gone.
        HoldsOfGoneHolder held(router);
        HoldsOfGoneHolder heldResults(router->GetIntermediateResultManager());
        delete router;
    });
    // If the bound cut the deletion short, the runs stay watched and are not let go, because the
    // router may still report to them.
    if (deleted) LetGoOfRuns(env, runs);
}

} // namespace

// From inside a callback the router would free what its own thread still runs in, or join the
// thread that waits here: the reaper destroys it instead.
JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeDestroyInstance(JNIEnv* env, jobject, jlong instance) {
    // If the handle yields no router, the call returns at once and touches neither the JVM nor any
    // frame.
    auto* router = HandleToPointer<COrvantaRouter>(instance);
    if (router == nullptr) return;
    if (!InsideCallback()) {
        DestroyRouter(env, router);
        return;
    }
    // The deferred task captures only the router pointer. This call's env is not carried over,
    // because a JNIEnv is valid only on the thread it was given to.
    DeferDeletion([router] {
        JNIThreadContext context = MakeJNIThreadContext();
        // The reaper's thread may not be attached to the JVM; DestroyRouter then gets a null env.
        DestroyRouter(context.IsAttached() ? context.GetEnv() : nullptr, router);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeInitSettings(JNIEnv* env, jobject, jlong instance,
                                                                                jstring content) {
    return JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        MessageBuffer message;
        int errorCode = 0;
        {
            // The inner scope ends the UTF string right after the SDK call, before the result
            // object is built.
            JNIUTFString text = MakeInplaceJNIUTFString(env, content, "content");
            errorCode = router->InitSettings(text, message.Data(), MessageBuffer::kSize);
        }
        // Here the code is not passed to CheckRouterCode. It goes back to Java inside the result
        // object, together with the SDK's message.
        return MakeErrorResult(env, errorCode, message.Text());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeInitSettingsFromFile(JNIEnv* env, jobject,
                                                                                        jlong instance,
                                                                                        jstring filePath) {
    return JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        MessageBuffer message;
        int errorCode = 0;
        {
            JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
            // Same shape as InitSettings: the path string lives only for the SDK call, and a
            // failing code returns in the result object.
            errorCode = router->InitSettingsFromFile(path, message.Data(), MessageBuffer::kSize);
        }
        return MakeErrorResult(env, errorCode, message.Text());
    });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeOutputSettings(JNIEnv* env, jobject, jlong instance,
                                                                                  jstring templateName,
                                                                                  jboolean includeDefaultValues,
                                                                                  jint count) {
    return JNINativeFrame(env, [&]() -> jstring {
        COrvantaRouter* router = Router(instance);
        JNIUTFString name = MakeInplaceJNIUTFString(env, templateName, "templateName");
        int errorCode = 0;
        RetainedPtr<char> text;
        // `count` says how many Java arguments were given. With 2, default values are left out;
        // with 3, the flag decides. Any other count calls nothing and passes the default-built
        // pointer to NewJavaString.
        if (count == 2) {
            // The SDK's string is handed to RetainedPtr with FreeString as its release, so it is
            // freed even when the check below throws.
            text = RetainExistPtr(router->OutputSettings(name, false, &errorCode), &COrvantaRouter::FreeString);
        } else if (count == 3) {
            text = RetainExistPtr(router->OutputSettings(name, includeDefaultValues != JNI_FALSE, &errorCode),
                                  &COrvantaRouter::FreeString);
        }
        // The code is checked before conversion, so a failing call never builds a Java string.
        CheckRouterCode(errorCode);
        return NewJavaString(env, text.get());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeOutputSettingsToFile(
    JNIEnv* env, jobject, jlong instance, jstring templateName, jstring filePath, jboolean includeDefaultValues,
    jint count) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        JNIUTFString name = MakeInplaceJNIUTFString(env, templateName, "templateName");
        JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
        int errorCode = 0;
        // This is the same count scheme shifted by the extra path argument: 3 leaves out defaults
        // and 4 uses the flag. Other counts call nothing and check a zero code.
        if (count == 3) {
            errorCode = router->OutputSettingsToFile(name, path, false);
        } else if (count == 4) {
            errorCode = router->OutputSettingsToFile(name, path, includeDefaultValues != JNI_FALSE);
        }
        CheckRouterCode(errorCode);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeGetSimplifiedSettings(JNIEnv* env, jobject,
                                                                                         jlong instance,
                                                                                         jstring templateName) {
    return JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        // The settings are value-initialized, so every field starts at zero before the SDK fills
        // it.
        tagSimplifiedOrvantaSettings settings{};
        int errorCode = 0;
        {
            JNIUTFString name = MakeInplaceJNIUTFString(env, templateName, "templateName");
            errorCode = router->GetSimplifiedSettings(name, &settings);
        }
        // A failing code stops here, so an unfilled settings struct is never converted to Java.
        CheckRouterCode(errorCode);
        return MakeJSimplifiedOrvantaSettings(env, &settings);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeUpdateSettings(JNIEnv* env, jobject, jlong instance,
                                                                               jstring templateName,
                                                                               jobject jSettings) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        // Null is refused before conversion; the conversion itself may leave a pending exception,
        // checked next.
        CheckNull(jSettings, "jSettings");
        const tagSimplifiedOrvantaSettings settings = MakeSimplifiedOrvantaSettings(env, jSettings);
        // A settings object that did not convert never reaches the SDK.
        CheckPendingException(env);
        MessageBuffer message;
        int errorCode = 0;
        {
            JNIUTFString name = MakeInplaceJNIUTFString(env, templateName, "templateName");
            // The SDK gets a pointer to the converted struct. It lives on this frame until the
            // call returns.
            errorCode = router->UpdateSettings(name, &settings, message.Data(), MessageBuffer::kSize);
        }
        // Unlike the init natives, a failing update goes to CheckRouterCode, together with the
        // SDK's message.
        CheckRouterCode(errorCode, message.Text());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeResetSettings(JNIEnv* env, jobject, jlong instance) {
    // Resetting returns only a code, which is checked; nothing is handed back to Java.
    JNINativeFrame(env, [&] { CheckRouterCode(Router(instance)->ResetSettings()); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeGetParameterTemplateCount(JNIEnv* env, jobject,
                                                                                          jlong instance) {
    // The SDK's count is narrowed to jint for Java.
    return JNINativeFrame(env, [&] { return static_cast<jint>(Router(instance)->GetParameterTemplateCount()); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeGetParameterTemplateName(JNIEnv* env, jobject,
                                                                                            jlong instance,
                                                                                            jint index) {
    return JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        MessageBuffer name;
        // The index goes to the SDK as given. Its code is checked before the name buffer is read
        // into a Java string.
        CheckRouterCode(router->GetParameterTemplateName(index, name.Data(), MessageBuffer::kSize));
        return NewJavaString(env, name.Text());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeSwitchCapturingTemplate(JNIEnv* env, jobject,
                                                                                        jlong instance,
                                                                                        jstring templateName) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        // Null is refused explicitly here before the string is made.
        CheckNull(templateName, "templateName");
        MessageBuffer message;
        int errorCode = 0;
        {
            JNIUTFString name = MakeInplaceJNIUTFString(env, templateName, "templateName");
            errorCode = router->SwitchCapturingTemplate(name, message.Data(), MessageBuffer::kSize);
        }
        // Only the code is checked; the message buffer filled by the SDK is not passed on.
        CheckRouterCode(errorCode);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeAppendDLModelBuffer(JNIEnv* env, jclass,
                                                                                    jstring modelName,
                                                                                    jbyteArray modelBuffer,
                                                                                    jint maxModelInstances) {
    JNINativeFrame(env, [&] {
        auto bytes = MakeStandardUniqueArrayViewFromJArray(env, modelBuffer, JNI_FALSE);
        int errorCode = 0;
        {
            JNIUTFString name = MakeInplaceJNIUTFString(env, modelName, "modelName");
            // The byte view lives through the whole call, so the pointer stays valid while the SDK
            // reads it; the size is narrowed to int. A static call: no router handle is needed.
            errorCode = COrvantaRouter::AppendDLModelBuffer(name, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                           static_cast<int>(bytes.size()), maxModelInstances);
        }
        CheckRouterCode(errorCode);
    });
}

// This runs without a native frame, so nothing it does is wrapped for Java.
JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeClearDLModelBuffers(JNIEnv*, jclass) {
    COrvantaRouter::ClearDLModelBuffers();
}

JNIEXPORT jint JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeAppendModelBuffer(JNIEnv* env, jclass,
                                                                                  jstring modelName,
                                                                                  jbyteArray modelBuffer,
                                                                                  jint maxModelInstances) {
    return JNINativeFrame(env, [&] {
        auto bytes = MakeStandardUniqueArrayViewFromJArray(env, modelBuffer, JNI_FALSE);
        int errorCode = 0;
        {
            JNIUTFString name = MakeInplaceJNIUTFString(env, modelName, "modelName");
            errorCode = COrvantaRouter::AppendModelBuffer(name, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                           static_cast<int>(bytes.size()), maxModelInstances);
        }
        CheckRouterCode(errorCode);
        // The code is returned only after the check, so Java sees the code of a call that
        // CheckRouterCode let through.
        return static_cast<jint>(errorCode);
    });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_pul_OrvantaRouterModule_nativeGetVersion(JNIEnv* env, jclass) {
    // A static native: the module's version string is copied into a new Java string.
    return JNINativeFrame(env, [&] { return NewJavaString(env, zembrix::pul::COrvantaRouterModule::GetVersion()); });
}
