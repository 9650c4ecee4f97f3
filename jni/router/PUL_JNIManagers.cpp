// The router's intermediate-result and buffered-items managers: the router natives that hand them
// to Java, their natives, and the map that gives each buffered-items manager one Java object.
#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "JNIRegistry.h"
#include "JNIString.h"
#include "NIO_JNIShares.h"
#include "PUL_JNICommon.h"
#include "PUL_JNIIntermediateResultReceiver.h"
#include "PUL_JNIShares.h"
#include "PUL_JNIUtils.h"
#include "com_zembrix_pul_BufferedItemsManager.h"
#include "com_zembrix_pul_IntermediateResultManager.h"
#include "com_zembrix_pul_OrvantaRouter.h"

using namespace zembrix_jni;
using zembrix::basic_structures::CImageData;
using zembrix::pul::CIntermediateResultManager;

namespace zembrix_pul_jni {

// Each buffered-items manager and its one Java object, held by a global reference.
NeverDestroyed<LockableWrapper<BiMap<const CBufferedItemsManager*, jobject>>> g_bufferItemsManagerMapLW;

void ForgetBufferedItemsManager(JNIEnv* env, const CBufferedItemsManager* manager) noexcept {
    if (manager == nullptr) return;
    GlobalRef<> held;
    {
        auto [map, lock] = g_bufferItemsManagerMapLW->GetValueWithLockUnique();
        auto found = map.find(manager);
        if (found == map.end()) return;
        held = GlobalRef<>::Adopt(found->second, GlobalRef<>::Kind::kStrong);
        map.erase(manager);
    }
    held.ResetWithEnv(env);
}

extern "C" jobject MakeBufferedItemsManagerImpl(JNIEnv* env, const CBufferedItemsManager* manager) {
    return JNINativeFrame(env, [&]() -> jobject {
        LocalRef<> made(env, env->NewObject(JNIID_BufferedItemsManager::clazz, JNIID_BufferedItemsManager::ctor));
        CheckPendingException(env);
        if (made.get() == nullptr) return nullptr;
        env->SetLongField(made.get(), JNIID_BufferedItemsManager::mInstance, PointerToHandle(manager));
        return made.take();
    });
}

} // namespace zembrix_pul_jni

using namespace zembrix_pul_jni;

namespace {

constexpr const char* kInstance = "instance";

CIntermediateResultManager* Manager(jlong instance) { return CheckHandle<CIntermediateResultManager>(instance, kInstance); }

CBufferedItemsManager* ItemsManager(jlong instance) { return CheckHandle<CBufferedItemsManager>(instance, kInstance); }

// The record of a Java receiver's peer, in the order of checks the registration natives make.
AbstractIntermediateResultReceiverForJNITable* RecordOf(JNIEnv* env, jobject jReceiver) {
    CheckNull(jReceiver, "jreceiver");
    const jlong handle = GetInstanceFromJIntermediateResultReceiver(env, jReceiver);
    CheckPendingException(env);
    return CheckHandle<AbstractIntermediateResultReceiverForJNITable>(handle, "IntermediateResultReceiver instance");
}

// The SDK receiver of a live record. Only the router makes peers of its receivers; a record of
// another kind is no receiver of it.
CIntermediateResultReceiver* ReceiverOf(AbstractIntermediateResultReceiverForJNITable* record) {
    return CheckNull(dynamic_cast<CIntermediateResultReceiver*>(record->self), "IntermediateResultReceiver instance");
}

} // namespace

// --- OrvantaRouter ---

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeGetIntermediateResultManager(JNIEnv* env, jobject,
                                                                                                jlong instance) {
    return JNINativeFrame(env, [&]() -> jobject {
        CIntermediateResultManager* manager = Router(instance)->GetIntermediateResultManager();
        if (manager == nullptr) return nullptr;
        jobject made = env->NewObject(JNIID_IntermediateResultManager::clazz, JNIID_IntermediateResultManager::ctor_J,
                                      PointerToHandle(manager));
        CheckPendingException(env);
        return made;
    });
}

// The Java object is made without the map's lock held; when another thread stored one meanwhile,
// the first stored wins and the other goes unused.
JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeGetBufferedItemsManager(JNIEnv* env, jobject,
                                                                                           jlong instance) {
    return JNINativeFrame(env, [&]() -> jobject {
        const CBufferedItemsManager* manager = Router(instance)->GetBufferedItemsManager();
        if (manager == nullptr) return nullptr;
        {
            auto [map, lock] = g_bufferItemsManagerMapLW->GetValueWithLockUnique();
            auto found = map.find(manager);
            if (found != map.end()) return env->NewLocalRef(found->second);
        }
        LocalRef<> made(env, MakeBufferedItemsManager(env, manager));
        CheckPendingException(env);
        if (made.get() == nullptr) return nullptr;
        GlobalRef<> global(env, made.get(), GlobalRef<>::Kind::kStrong);
        if (global.get() == nullptr) throw std::bad_alloc();
        auto [map, lock] = g_bufferItemsManagerMapLW->GetValueWithLockUnique();
        const auto [stored, inserted] = map.insert({manager, global.get()});
        if (!inserted) return env->NewLocalRef(stored->second);
        global.take();
        return made.take();
    });
}

// --- IntermediateResultManager ---

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultManager_nativeAddResultReceiver(JNIEnv* env, jobject,
                                                                                              jlong instance,
                                                                                              jobject jReceiver) {
    JNINativeFrame(env, [&] {
        CIntermediateResultManager* manager = Manager(instance);
        auto* record = RecordOf(env, jReceiver);
        CIntermediateResultReceiver* receiver = ReceiverOf(record);
        RegistrationHold hold = RegistrationHold::Add(manager, record, *record->data);
        manager->AddResultReceiver(receiver);
        hold.Keep();
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_IntermediateResultManager_nativeRemoveResultReceiver(JNIEnv* env, jobject,
                                                                                                 jlong instance,
                                                                                                 jobject jReceiver) {
    JNINativeFrame(env, [&] {
        CIntermediateResultManager* manager = Manager(instance);
        auto* record = RecordOf(env, jReceiver);
        // A receiver the manager does not hold is not registered, and its record may be gone. The
        // removal waits for the calls into it: once the JVM exits, within the exit's bound, and one
        // cut short leaves it held.
        RemovalHold held(manager, record);
        if (!held.Held()) return;
        if (!RunWithinExitBound({held.Peer()}, [manager, receiver = ReceiverOf(record)] {
                manager->RemoveResultReceiver(receiver);
            })) {
            return;
        }
        held.Done();
    });
}

// The Java image holds a copy: the manager keeps its image only until newer captures replace it.
// The copy is made at once, while the manager still lends the image to this thread; asking again
// for none ends the lending, which would otherwise keep the image for as long as the thread lives.
JNIEXPORT jobject JNICALL Java_com_zembrix_pul_IntermediateResultManager_nativeGetOriginalImage(JNIEnv* env, jobject,
                                                                                               jlong instance,
                                                                                               jstring jHashId) {
    return JNINativeFrame(env, [&]() -> jobject {
        CIntermediateResultManager* manager = Manager(instance);
        if (jHashId == nullptr) return nullptr;
        JNIUTFString hashId = MakeInplaceJNIUTFString(env, jHashId, "imageHashId");
        const CImageData* image = manager->GetOriginalImage(hashId.data());
        if (image == nullptr) return nullptr;
        struct Lent {
            CIntermediateResultManager* manager;
            ~Lent() { manager->GetOriginalImage(nullptr); }
        } lent{manager};
        RetainedPtr<CImageData> copy = zembrix_hyx_jni::CloneImageData(env, image);
        CheckPendingException(env);
        jobject result = zembrix_hyx_jni::MakeJImageDataForNative(env, SharedPtr<CImageData>(std::move(copy)), false);
        CheckPendingException(env);
        return result;
    });
}

// --- BufferedItemsManager ---

JNIEXPORT void JNICALL Java_com_zembrix_pul_BufferedItemsManager_nativeDestroyInstance(JNIEnv* env, jobject,
                                                                                        jlong instance) {
    ForgetBufferedItemsManager(env, HandleToPointer<CBufferedItemsManager>(instance));
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_BufferedItemsManager_nativeSetMaxBufferedItems(JNIEnv* env, jobject,
                                                                                           jlong instance, jint count) {
    JNINativeFrame(env, [&] { ItemsManager(instance)->SetMaxBufferedItems(count); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_pul_BufferedItemsManager_nativeGetMaxBufferedItems(JNIEnv* env, jobject,
                                                                                           jlong instance) {
    return JNINativeFrame(env, [&]() -> jint { return ItemsManager(instance)->GetMaxBufferedItems(); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_BufferedItemsManager_nativeGetBufferedCharacterItemSet(JNIEnv* env,
                                                                                                      jobject,
                                                                                                      jlong instance) {
    return JNINativeFrame(env, [&]() -> jobject {
        const auto* items = ItemsManager(instance)->GetBufferedCharacterItemSet();
        if (items == nullptr) return nullptr;
        jobject result = zembrix_nio_jni::MakeJBufferedCharacterItemSet(env, items);
        CheckPendingException(env);
        return result;
    });
}
