// Continuous capturing natives of OrvantaRouter: the input, receivers, filters, state listeners,
// start, stop, pause and resume; the natives of the two state-listener wrappers, their peers'
// up-calls, and the router table's entries that wrap a Java listener and find its peer.
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "HYX_JNIImageSourceAdapter.h"
#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIPeerOwners.h"
#include "JNIString.h"
#include "PUL_JNICommon.h"
#include "PUL_JNIResultPeers.h"
#include "PUL_JNIRuns.h"
#include "PUL_JNIUtils.h"
#include "com_zembrix_pul_CaptureStateListenerWrapper.h"
#include "com_zembrix_pul_ImageSourceStateListenerWrapper.h"
#include "com_zembrix_pul_OrvantaRouter.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;

namespace {

using PeerData = ClassForJNIData::Data;

// The receiver's peer; a receiver whose creation was declined has none and reaches no router.
CapturedResultReceiverForJNI* ReceiverPeer(JNIEnv* env, jobject receiver) {
    CheckNull(receiver, "receiver");
    const jlong handle = GetInstanceFromJCapturedResultReceiver(env, receiver);
    CheckPendingException(env);
    return CheckHandle<CapturedResultReceiverForJNI>(handle, "CapturedResultReceiver instance");
}

// The record of a Java filter; the SDK filter it stands for is read from it only once it is known
// to live.
CapturedResultFilterForJNITable* FilterRecord(JNIEnv* env, jobject filter) {
    CheckNull(filter, "filter");
    const jlong handle = GetInstanceFromJCapturedResultFilter(env, filter);
    CheckPendingException(env);
    return CheckHandle<CapturedResultFilterForJNITable>(handle, "CapturedResultFilter instance");
}

// Registers `peer` with the router through `add`, holding it from then on.
template <typename Add>
void AddHeld(const void* holder, const void* key, PeerData& data, Add&& add) {
    RegistrationHold hold = RegistrationHold::Add(holder, key, data);
    CheckRouterCode(add());
    hold.Keep();
}

// Takes `key` away through `remove`, which runs only when the router holds it (a peer the bridge
// never registered there is not registered, and may be gone); its holds go once the SDK let go. The
// removal waits for the calls into the peer: once the JVM exits, within the exit's bound, and one
// cut short leaves the peer held.
template <typename Remove>
void RemoveHeld(const void* holder, const void* key, Remove remove) {
    RemovalHold held(holder, key);
    if (!held.Held()) return;
    const std::optional<int> code = CallWithinExitBound({held.Peer()}, remove);
    if (!code) return;
    CheckRouterCode(*code);
    held.Done();
}

// The one callback of a state listener: the Java method receives the state.
template <const JClassSub<jmethodID>& Method>
void StateUpCall(void* userData, int state) {
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return;
    LocalRef<> target = GetCallbackObject(env, data);
    env->CallVoidMethod(target.get(), Method, static_cast<jint>(state));
    CheckCallbackException(env);
}

// The peer of a wrapper given back for removal; null for an object that is no wrapper of this kind.
template <typename Peer, typename Find>
Peer* FindListener(JNIEnv* env, jobject wrapper, Find&& find) {
    CheckNull(wrapper, "listener");
    const jlong handle = find(env, wrapper);
    CheckPendingException(env);
    return HandleToPointer<Peer>(handle);
}

} // namespace

// --- router table entries ---

namespace zembrix_pul_jni {

extern "C" jobject GetOrCreateJCaptureStateListenerImpl(JNIEnv* env, jobject jListener) {
    return CallListenerWrap(env, JNIID_OrvantaRouter::clazz, JNIID_OrvantaRouter::wrapCaptureStateListener, jListener);
}

extern "C" jlong GetInstanceFromJCaptureStateListenerImpl(JNIEnv* env, jobject jListener) {
    return CallListenerFind(env, JNIID_OrvantaRouter::clazz,
                            JNIID_OrvantaRouter::getInstanceFromCaptureStateListener, jListener);
}

extern "C" jobject GetOrCreateJImageSourceStateListenerImpl(JNIEnv* env, jobject jListener) {
    return CallListenerWrap(env, JNIID_OrvantaRouter::clazz,
                            JNIID_OrvantaRouter::wrapImageSourceStateListener, jListener);
}

extern "C" jlong GetInstanceFromJImageSourceStateListenerImpl(JNIEnv* env, jobject jListener) {
    return CallListenerFind(env, JNIID_OrvantaRouter::clazz,
                            JNIID_OrvantaRouter::getInstanceFromImageSourceStateListener, jListener);
}

} // namespace zembrix_pul_jni

// --- OrvantaRouter ---

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeSetInput(JNIEnv* env, jobject, jlong instance,
                                                                          jobject adapter) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        zembrix::basic_structures::CImageSourceAdapter* native = zembrix_hyx_jni::GetCImageSourceAdapter(env, adapter);
        CheckPendingException(env);
        // An adapter made elsewhere has no peer of the bridge to hold.
        auto* table = dynamic_cast<zembrix_hyx_jni::ImageSourceAdapterForJNITable*>(native);
        RegistrationHold hold = RegistrationHold::Replace(router, native, table != nullptr ? table->data : nullptr);
        if (hold.WaitsForExit()) return;
        CheckRouterCode(router->SetInput(native));
        hold.Keep();
    });
}

// The SDK answers its input as a raw pointer, which another thread may replace and free meanwhile:
// it is read only while the router's hold on it is held here. An input that the bridge does not hold,
// while it changed nothing of the router's input meanwhile, was set outside the bridge (and lives as
// long as its setter wants); otherwise the answer may be one just replaced, and the SDK is asked again.
JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeGetInput(JNIEnv* env, jobject, jlong instance) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        for (;;) {
            const std::uint64_t before = RegistrationHold::SlotVersion(router);
            zembrix::basic_structures::CImageSourceAdapter* input = router->GetInput();
            ReadingHold held(router, input);
            if (input == nullptr || held.Get() != nullptr ||
                (before != RegistrationHold::kChanging && RegistrationHold::SlotVersion(router) == before)) {
                return zembrix_hyx_jni::GetJImageSourceAdapter(env, input);
            }
            std::this_thread::yield();
        }
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeAddResultReceiver(JNIEnv* env, jobject, jlong instance,
                                                                                   jobject receiver) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        CapturedResultReceiverForJNI* peer = ReceiverPeer(env, receiver);
        AddHeld(router, peer, *peer->GetData(), [&] { return router->AddResultReceiver(peer); });
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeRemoveResultReceiver(JNIEnv* env, jobject,
                                                                                      jlong instance, jobject receiver) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        CapturedResultReceiverForJNI* peer = ReceiverPeer(env, receiver);
        RemoveHeld(router, peer, [router, peer] { return router->RemoveResultReceiver(peer); });
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeAddResultFilter(JNIEnv* env, jobject, jlong instance,
                                                                                 jobject filter) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        CapturedResultFilterForJNITable* record = FilterRecord(env, filter);
        AddHeld(router, record, *record->data, [&] { return router->AddResultFilter(record->origin); });
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeRemoveResultFilter(JNIEnv* env, jobject, jlong instance,
                                                                                    jobject filter) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        CapturedResultFilterForJNITable* record = FilterRecord(env, filter);
        RemoveHeld(router, record, [router, origin = record->origin] { return router->RemoveResultFilter(origin); });
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeAddCaptureStateListener(JNIEnv* env, jobject,
                                                                                            jlong instance,
                                                                                            jobject listener) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        auto [wrapper, peer] = WrapListener<CaptureStateListenerForJNI>(
            env, listener, [](JNIEnv* e, jobject l) { return GetOrCreateJCaptureStateListener(e, l); },
            [](JNIEnv* e, jobject w) { return GetInstanceFromJCaptureStateListener(e, w); },
            "CaptureStateListener instance");
        AddHeld(router, peer, *peer->GetData(), [router, added = peer] { return router->AddCaptureStateListener(added); });
        return wrapper.take();
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeRemoveCaptureStateListener(JNIEnv* env, jobject,
                                                                                            jlong instance,
                                                                                            jobject listener) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        auto* peer = FindListener<CaptureStateListenerForJNI>(
            env, listener, [](JNIEnv* e, jobject w) { return GetInstanceFromJCaptureStateListener(e, w); });
        RemoveHeld(router, peer, [router, peer] { return router->RemoveCaptureStateListener(peer); });
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeAddImageSourceStateListener(JNIEnv* env, jobject,
                                                                                                jlong instance,
                                                                                                jobject listener) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        auto [wrapper, peer] = WrapListener<ImageSourceStateListenerForJNI>(
            env, listener, [](JNIEnv* e, jobject l) { return GetOrCreateJImageSourceStateListener(e, l); },
            [](JNIEnv* e, jobject w) { return GetInstanceFromJImageSourceStateListener(e, w); },
            "ImageSourceStateListener instance");
        AddHeld(router, peer, *peer->GetData(),
                [router, added = peer] { return router->AddImageSourceStateListener(added); });
        return wrapper.take();
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeRemoveImageSourceStateListener(JNIEnv* env, jobject,
                                                                                                jlong instance,
                                                                                                jobject listener) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        auto* peer = FindListener<ImageSourceStateListenerForJNI>(
            env, listener, [](JNIEnv* e, jobject w) { return GetInstanceFromJImageSourceStateListener(e, w); });
        RemoveHeld(router, peer, [router, peer] { return router->RemoveImageSourceStateListener(peer); });
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeStartCapturing(JNIEnv* env, jobject, jlong instance,
                                                                                  jstring templateName,
                                                                                  jboolean waitForThreadExit,
                                                                                  jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        JNIUTFString name;
        if (count >= 1) name = MakeInplaceJNIUTFString(env, templateName, "templateName");
        // The exiting thread never lets the run before end: the exit would stop this one anyway.
        if (ExitMayRunOn(router)) return MakeErrorResult(env, EC_OK, "");
        // Inside a callback the threads waited for may include this one, or one waiting for it.
        const bool wait = count >= 2 && waitForThreadExit != JNI_FALSE && !InsideCallback();
        // The start waits for the run before, and with `wait` for its own: within the exit's bound,
        // on a copy of the name (null stays null).
        const char* given = count >= 1 ? name.data() : "";
        const auto started = CallWithinExitBound(
            {router, router->GetIntermediateResultManager()},
            [router, null = given == nullptr, chosen = std::string(given != nullptr ? given : ""), wait] {
                MessageBuffer message;
                const int errorCode = router->StartCapturing(null ? nullptr : chosen.c_str(), wait, message.Data(),
                                                             MessageBuffer::kSize);
                return std::make_pair(errorCode, std::string(message.Text()));
            });
        if (!started) return MakeErrorResult(env, EC_OK, "");
        return MakeErrorResult(env, started->first, started->second.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeStopCapturing(JNIEnv* env, jobject, jlong instance,
                                                                              jboolean waitForRemainingTasks,
                                                                              jboolean waitForThreadExit, jint count) {
    JNINativeFrame(env, [&] {
        COrvantaRouter* router = Router(instance);
        const bool remaining = count >= 1 ? waitForRemainingTasks != JNI_FALSE : true;
        // Inside a callback the threads waited for may include this one, or one waiting for it; so
        // may the threads of a router that the thread exiting from inside a callback may run on.
        const bool threads =
            (count >= 2 ? waitForThreadExit != JNI_FALSE : true) && !InsideCallback() && !ExitMayRunOn(router);
        if (!threads) {
            router->StopCapturing(remaining, false);
            return;
        }
        RunWithinExitBound({router, router->GetIntermediateResultManager()},
                           [router, remaining] { router->StopCapturing(remaining, true); });
    });
}

// A zero handle does nothing. The frame gives back, on the way out, what the state listeners gave
// back on this thread.
JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativePauseCapturing(JNIEnv* env, jobject, jlong instance) {
    JNINativeFrame(env, [&] {
        if (instance != 0) HandleToPointer<COrvantaRouter>(instance)->PauseCapturing();
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeResumeCapturing(JNIEnv* env, jobject, jlong instance) {
    JNINativeFrame(env, [&] {
        if (instance != 0) HandleToPointer<COrvantaRouter>(instance)->ResumeCapturing();
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeSetGlobalIntraOpNumThreads(JNIEnv*, jclass,
                                                                                           jint intraOpNumThreads) {
    COrvantaRouter::SetGlobalIntraOpNumThreads(intraOpNumThreads);
}

// --- listener wrappers ---

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_CaptureStateListenerWrapper_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                               jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        auto peer = MakePeer<CaptureStateListenerForJNI>(env, thiz, nullptr, [](JNIEnv*, auto* params) {
            params->onCaptureStateChanged = &StateUpCall<JNIID_CaptureStateListener::onCaptureStateChanged>;
        });
        return PointerToHandle(peer.release());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_CaptureStateListenerWrapper_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                               jlong instance) {
    DestroyPeerHandle<CaptureStateListenerForJNI>(instance);
}

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_ImageSourceStateListenerWrapper_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                                   jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        auto peer = MakePeer<ImageSourceStateListenerForJNI>(env, thiz, nullptr, [](JNIEnv*, auto* params) {
            params->onImageSourceStateReceived =
                &StateUpCall<JNIID_ImageSourceStateListener::onImageSourceStateReceived>;
        });
        return PointerToHandle(peer.release());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_ImageSourceStateListenerWrapper_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                                   jlong instance) {
    DestroyPeerHandle<ImageSourceStateListenerForJNI>(instance);
}
