// Natives of ImageSourceAdapter, ImageSourceAdapterInner and ImageSourceErrorListenerWrapper, the
// up-calls of the core's adapter and error-listener peers, and the core table's entries for image
// sources and their creation checks.
#include "HYX_JNIImageSourceAdapter.h"

#include "HYX_JNICommon.h"
#include "JNIException.h"
#include "JNIExit.h"
#include "JNIText.h"
#include "com_zembrix_core_basic_structures_ImageSourceAdapter.h"
#include "com_zembrix_core_basic_structures_ImageSourceAdapterInner.h"
#include "com_zembrix_core_basic_structures_ImageSourceErrorListenerWrapper.h"

using namespace zembrix_jni;

namespace zembrix_hyx_jni {

// Registry of creation checks, each added with a priority by
// AddFuncCheckIfNeedToCreateCImageSourceAdapterImpl and consulted by
// CheckIfNeedToCreateCImageSourceAdapterImpl, with IsImageSourceAdapter as the default.
NeverDestroyed<CheckAbility> g_checkToCreateCImageSourceAdapterAbility;
// Maps native adapters to weak global references of the Java objects made for them; always used
// under its unique lock. GetJImageSourceAdapterImpl inserts pairs and DeleteCImageSourceAdapter
// erases them, deleting each weak reference it takes out.
NeverDestroyed<LockableWrapper<BiMap<CImageSourceAdapter*, jobject>>> g_imageSourceAdapterMapLW;

namespace {

// Name handed to CheckHandle with the handle it checks.
constexpr const char* kInstance = "instance";

using PeerData = ClassForJNIData::Data;

// The core's default entry: every Java ImageSourceAdapter.
bool IsImageSourceAdapter(JNIEnv* env, jobject object, void*) {
    // The class reference may be null, and then no object counts as an adapter.
    jclass adapterClass = JNIID_ImageSourceAdapter::clazz.Get();
    return object != nullptr && adapterClass != nullptr && env->IsInstanceOf(object, adapterClass) != JNI_FALSE;
}

// Shared by the ImageSourceAdapter natives, so a handle that CheckHandle rejects fails before any
// SDK call.
const ImageSourceAdapterForJNITable& Table(jlong instance) {
    return *CheckHandle<ImageSourceAdapterForJNITable>(instance, kInstance);
}

// --- up-calls of the adapter peers ---

bool HasNextImageToFetchUpCall(void* userData) {
    // With a null env no Java method can be called, so the up-call answers false, meaning no next
    // image.
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return false;
    LocalRef<> target = GetCallbackObject(env, data);
    // The Boolean answer is read only after CheckCallbackException has passed, so an exception
    // thrown by the Java method is not turned into a plain false.
    const jboolean answer = env->CallBooleanMethod(target.get(), JNIID_ImageSourceAdapter::hasNextImageToFetch);
    CheckCallbackException(env);
    return answer != JNI_FALSE;
}

void StartFetchingUpCall(void* userData) {
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return;
    LocalRef<> target = GetCallbackObject(env, data);
    env->CallVoidMethod(target.get(), JNIID_ImageSourceAdapter::startFetching);
    CheckCallbackException(env);
}

void StopFetchingUpCall(void* userData) {
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return;
    LocalRef<> target = GetCallbackObject(env, data);
    env->CallVoidMethod(target.get(), JNIID_ImageSourceAdapter::stopFetching);
    CheckCallbackException(env);
}

// A Java image that cannot become a native one fails the callback like an exception of the method.
CImageData* GetImageUpCall(void* userData) {
    // Returns null to the SDK when no env is available.
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return nullptr;
    LocalRef<> target = GetCallbackObject(env, data);
    LocalRef<> image(env, env->CallObjectMethod(target.get(), JNIID_ImageSourceAdapter::getImage));
    CheckCallbackException(env);
    // A null from Java means no image and is not a failure.
    if (image.get() == nullptr) return nullptr;
    // A conversion that leaves an exception pending is caught by the next check; a null with no
    // exception pending is still turned into CallbackFailedException.
    SharedPtr<CImageData> shared = MakeCImageDataForNative(env, image.get());
    CheckCallbackException(env);
    if (shared.get() == nullptr) throw CallbackFailedException();
    // Turns the shared view into the raw pointer the SDK receives.
    CImageData* owned = GetOrCreateImageDataPointer(env, std::move(shared));
    CheckCallbackException(env);
    if (owned == nullptr) throw CallbackFailedException();
    return owned;
}

void OnErrorReceivedUpCall(void* userData, int errorCode, const char* message) {
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return;
    LocalRef<> target = GetCallbackObject(env, data);
    // Checked before the Java call so that a string conversion failure does not call into Java
    // with an exception already pending.
    LocalRef<jstring> text(env, NewJavaString(env, message));
    CheckCallbackException(env);
    env->CallVoidMethod(target.get(), JNIID_ImageSourceErrorListener::onErrorReceived, static_cast<jint>(errorCode),
                        text.get());
    CheckCallbackException(env);
}

// A weak reference of the adapter map, handed back by the map to be deleted.
GlobalRef<> MapReference(jobject weak) { return GlobalRef<>::Adopt(weak, GlobalRef<>::Kind::kWeak); }

// Whether the weak reference is gone, or refers to `object`.
bool DeadOrSame(JNIEnv* env, jobject weak, jobject object) {
    // IsSameObject with null is true once the referent has been collected; a null `object` only
    // matches dead references.
    return env->IsSameObject(weak, nullptr) != JNI_FALSE ||
           (object != nullptr && env->IsSameObject(weak, object) != JNI_FALSE);
}

} // namespace

// Asks the Java class whether the adapter's class overrides getImage. If it does not, the up-call
// is cleared, so the SDK keeps its own getImage rather than calling into Java. The answer is read
// only after the pending-exception check.
void SkipInheritedGetImage(JNIEnv* env, jobject adapter, ImageSourceAdapterForJNI_CallbackParams* params) {
    const jboolean overrides = env->CallStaticBooleanMethod(JNIID_ImageSourceAdapter::clazz,
                                                            JNIID_ImageSourceAdapter::overridesGetImage, adapter);
    CheckPendingException(env);
    if (overrides == JNI_FALSE) params->getImage = nullptr;
}

// Used by both the ImageSourceAdapter and ImageSourceAdapterInner destroy natives; a null table
// does nothing.
void DeleteCImageSourceAdapter(JNIEnv* env, ImageSourceAdapterForJNITable* table) {
    if (table == nullptr) return;
    // Its deletion joins its fetching thread, which may be the one exiting from inside a callback.
    if (ExitingThreadMayServe({table->data})) return;
    {
        // The pair of the adapter the peer stands for goes, and so does any pair left for this
        // peer's own Java object or for a Java object already collected.
        auto [map, lock] = g_imageSourceAdapterMapLW->GetValueWithLockUnique();
        // The peer's own Java object, or null, in which case only dead references match it.
        jobject own = table->data != nullptr ? table->data->object.get() : nullptr;
        map.erase_if([&](CImageSourceAdapter* adapter, jobject weak) {
            // Example: when self and origin are the same pointer, the first test is false and
            // `adapter == table->self` covers the origin's pair instead.
            const bool erase = (table->self != table->origin && adapter == table->origin) || adapter == table->self ||
                               DeadOrSame(env, weak, own);
            // Each weak reference is deleted as its pair is erased, so none outlive the map entry.
            if (erase) MapReference(weak).ResetWithEnv(env);
            return erase;
        });
    }
    // Runs after the block has released the map's lock. ReleasePeer is given the deleter that
    // finally frees the table.
    ReleasePeer(*table->data, [](void* peer) { delete static_cast<ImageSourceAdapterForJNITable*>(peer); }, table);
}

// --- core table entries ---

extern "C" void InitImageSourceAdapterCallbackParamsImpl(JNIEnv*, ImageSourceAdapterForJNI_CallbackParams* params) {
    // A null params is ignored.
    if (params == nullptr) return;
    params->hasNextImageToFetch = &HasNextImageToFetchUpCall;
    params->startFetching = &StartFetchingUpCall;
    params->stopFetching = &StopFetchingUpCall;
    // All four up-calls are set here, and nativeCreateInstance may then clear getImage through
    // SkipInheritedGetImage, which runs after this.
    params->getImage = &GetImageUpCall;
}

extern "C" bool CheckIfNeedToCreateCImageSourceAdapterImpl(JNIEnv* env, jobject object, jlong checkId) {
    // JNINativeFrame runs the check inside its frame. nativeCreateInstance calls this with checkId
    // 0.
    return JNINativeFrame(env, [&] {
        return CheckAbilityWithDefault<g_checkToCreateCImageSourceAdapterAbility, &IsImageSourceAdapter>(env, object,
                                                                                                        checkId);
    });
}

extern "C" jlong AddFuncCheckIfNeedToCreateCImageSourceAdapterImpl(JNIEnv* env, int priority,
                                                                   bool (*check)(JNIEnv*, jobject, void*),
                                                                   void* userData) {
    return JNINativeFrame(env, [&] {
        // The id returned by Add is passed back to Java as a jlong.
        return static_cast<jlong>(g_checkToCreateCImageSourceAdapterAbility->Add(env, priority, check, userData));
    });
}

// A Java adapter without a peer (mInstance 0) gives null rather than a read through 0.
extern "C" CImageSourceAdapter* GetCImageSourceAdapterImpl(JNIEnv* env, jobject jAdapter) {
    if (jAdapter == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> CImageSourceAdapter* {
        const jlong instance = env->GetLongField(jAdapter, JNIID_ImageSourceAdapter::mInstance);
        if (instance == 0) return nullptr;
        // Gives the table's origin rather than self, which is the adapter the SDK sees for this
        // Java object.
        return HandleToPointer<ImageSourceAdapterForJNITable>(instance)->origin;
    });
}

// A new local reference to the adapter's Java object: a peer's own object, or the object made for
// a native adapter, made again when the one made before was collected. Java runs without the map's
// lock held.
extern "C" jobject GetJImageSourceAdapterImpl(JNIEnv* env, CImageSourceAdapter* adapter) {
    if (adapter == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        // A peer already has its own Java object, so the map is not consulted for it.
        if (auto* table = dynamic_cast<ImageSourceAdapterForJNITable*>(adapter)) {
            jobject object = table->data != nullptr ? table->data->object.get() : nullptr;
            return object != nullptr ? env->NewLocalRef(object) : nullptr;
        }
        {
            // The lock is scoped to this block, which ends before Java is called to make a new
            // object.
            auto [map, lock] = g_imageSourceAdapterMapLW->GetValueWithLockUnique();
            auto found = map.find(adapter);
            if (found != map.end()) {
                // NewLocalRef on a weak reference gives null once the referent has been collected,
                // and then a new object is made.
                jobject live = env->NewLocalRef(found->second);
                if (live != nullptr) return live;
            }
        }
        // The static factory wraps the native adapter, passed as a handle.
        LocalRef<> made(env, env->CallStaticObjectMethod(JNIID_ImageSourceAdapter::clazz,
                                                         JNIID_ImageSourceAdapter::createImageSourceAdapterFromInstance,
                                                         PointerToHandle(adapter)));
        CheckPendingException(env);
        if (made.get() == nullptr) return nullptr;
        // The map holds only a weak reference, so a Java object made here can still be collected.
        GlobalRef<> weak(env, made.get(), GlobalRef<>::Kind::kWeak);
        CheckPendingException(env);
        // A null weak reference with no exception pending is treated as an allocation failure.
        if (weak.get() == nullptr) throw std::bad_alloc();
        // The lock is taken again and the map checked again, because another thread may have
        // inserted a pair while Java ran.
        auto [map, lock] = g_imageSourceAdapterMapLW->GetValueWithLockUnique();
        auto found = map.find(adapter);
        if (found != map.end()) {
            // Another thread made one meanwhile: the first that lives wins.
            jobject live = env->NewLocalRef(found->second);
            if (live != nullptr) {
                weak.ResetWithEnv(env);
                return live;
            }
            // The pair found is dead, so its reference is deleted and the pair is dropped before
            // this one goes in.
            MapReference(found->second).ResetWithEnv(env);
            map.erase(adapter);
        }
        // The map takes ownership of the weak reference, and the caller receives the local
        // reference.
        map.insert({adapter, weak.take()});
        return made.take();
    });
}

extern "C" jobject GetOrCreateJImageSourceErrorListenerImpl(JNIEnv* env, jobject jListener) {
    // Calls the static Java wrapImageSourceErrorListener on the listener.
    return CallListenerWrap(env, JNIID_ImageSourceAdapter::clazz,
                            JNIID_ImageSourceAdapter::wrapImageSourceErrorListener, jListener);
}

extern "C" jlong GetInstanceFromJImageSourceErrorListenerImpl(JNIEnv* env, jobject jListener) {
    // Calls the static Java getInstanceFromImageSourceErrorListener on the listener.
    return CallListenerFind(env, JNIID_ImageSourceAdapter::clazz,
                            JNIID_ImageSourceAdapter::getInstanceFromImageSourceErrorListener, jListener);
}

} // namespace zembrix_hyx_jni

using namespace zembrix_hyx_jni;

// --- ImageSourceAdapter ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeCreateInstance(JNIEnv* env,
                                                                                                       jclass,
                                                                                                       jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        // When no check asks for a native peer, the handle is 0; an exception raised by a check is
        // rethrown first.
        if (!CheckIfNeedToCreateCImageSourceAdapter(env, thiz, 0)) {
            CheckPendingException(env);
            return 0;
        }
        // The params lambda first installs every up-call and then clears getImage when thiz does
        // not override it, so this order must stay.
        auto peer = MakePeer<ImageSourceAdapterForJNI>(env, thiz, nullptr, [thiz](JNIEnv* e, auto* params) {
            InitImageSourceAdapterCallbackParams(e, params);
            SkipInheritedGetImage(e, thiz, params);
        });
        CheckPendingException(env);
        // From here the handle in Java owns the table until nativeDestroyInstance passes it to
        // DeleteCImageSourceAdapter.
        ImageSourceAdapterForJNITable* table = peer.release();
        return PointerToHandle(table);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeDestroyInstance(JNIEnv* env,
                                                                                                       jclass,
                                                                                                       jlong instance) {
    // Uses HandleToPointer rather than CheckHandle; DeleteCImageSourceAdapter returns at once on a
    // null table.
    JNINativeFrame(env, [&] { DeleteCImageSourceAdapter(env, HandleToPointer<ImageSourceAdapterForJNITable>(instance)); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeAddImageToBuffer(
    JNIEnv* env, jclass, jlong instance, jobject jImg) {
    JNINativeFrame(env, [&] {
        // The handle is checked before jImg, so a bad handle is reported first.
        const auto& table = Table(instance);
        CheckNull(jImg, "jImg");
        // A conversion exception is rethrown before the null check, so the null check only reports
        // a conversion that failed quietly.
        SharedPtr<CImageData> image = MakeCImageDataForNative(env, jImg);
        CheckPendingException(env);
        CheckNull(image.get(), "jImg");
        // Hands the shared view over and gets back the raw pointer the buffer will take.
        CImageData* owned = GetOrCreateImageDataPointer(env, std::move(image));
        CheckPendingException(env);
        // The buffer takes the new view over; while it waits for room it may block this thread.
        table.BaseCalls().BaseAddImageToBuffer(CheckNull(owned, "jImg"), false);
    });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeHasNextImageToFetch(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // The SDK's bool is mapped to JNI_TRUE or JNI_FALSE.
        return Table(instance).BaseCalls().BaseHasNextImageToFetch() ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeStartFetching(JNIEnv* env, jclass,
                                                                                                     jlong instance) {
    JNINativeFrame(env, [&] { Table(instance).BaseCalls().BaseStartFetching(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeStopFetching(JNIEnv* env, jclass,
                                                                                                    jlong instance) {
    JNINativeFrame(env, [&] { Table(instance).BaseCalls().BaseStopFetching(); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeGetImage(JNIEnv* env, jclass,
                                                                                                   jlong instance) {
    return JNINativeFrame(env, [&]() -> jobject {
        // A null result means there is no image, and Java receives null.
        CImageData* taken = Table(instance).BaseCalls().BaseGetImage();
        if (taken == nullptr) return nullptr;
        // The taken pointer is wrapped with delete as its deleter, so the Java image made from it
        // releases it when the share ends.
        SharedPtr<CImageData> image(RetainExistPtr(taken, [](CImageData* held) { delete held; }));
        return MakeJImageDataForNative(env, std::move(image), false);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeSetMaxImageCount(
    JNIEnv* env, jclass, jlong instance, jint count) {
    // The count is passed on unchanged.
    JNINativeFrame(env, [&] { Table(instance).BaseCalls().BaseSetMaxImageCount(count); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeGetMaxImageCount(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&]() -> jint { return Table(instance).BaseCalls().BaseGetMaxImageCount(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeSetBufferOverflowProtectionMode(
    JNIEnv* env, jclass, jlong instance, jint mode) {
    JNINativeFrame(env, [&] {
        // The jint is cast straight to the enum type.
        Table(instance).BaseCalls().BaseSetBufferOverflowProtectionMode(static_cast<BufferOverflowProtectionMode>(mode));
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeGetBufferOverflowProtectionMode(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&]() -> jint {
        // The enum is returned to Java as its integer value.
        return static_cast<jint>(Table(instance).BaseCalls().BaseGetBufferOverflowProtectionMode());
    });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeHasImage(JNIEnv* env, jclass,
                                                                                                    jlong instance,
                                                                                                    jint imageId) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // The image id from Java is passed on as given.
        return Table(instance).BaseCalls().BaseHasImage(imageId) ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeSetNextImageToReturn(
    JNIEnv* env, jclass, jlong instance, jint imageId, jboolean keepInBuffer) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // keepInBuffer is true for any nonzero jboolean.
        return Table(instance).BaseCalls().BaseSetNextImageToReturn(imageId, keepInBuffer != JNI_FALSE) ? JNI_TRUE
                                                                                                          : JNI_FALSE;
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeGetImageCount(JNIEnv* env, jclass,
                                                                                                     jlong instance) {
    // The count comes straight from the SDK.
    return JNINativeFrame(env, [&]() -> jint { return Table(instance).BaseCalls().BaseGetImageCount(); });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeIsBufferEmpty(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&]() -> jboolean {
        return Table(instance).BaseCalls().BaseIsBufferEmpty() ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeClearBuffer(JNIEnv* env, jclass,
                                                                                                   jlong instance) {
    // Clears the buffer through the table's BaseCalls().
    JNINativeFrame(env, [&] { Table(instance).BaseCalls().BaseClearBuffer(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeSetColourChannelUsageType(
    JNIEnv* env, jclass, jlong instance, jint type) {
    JNINativeFrame(env, [&] {
        // The jint is cast straight to ColourChannelUsageType.
        Table(instance).BaseCalls().BaseSetColourChannelUsageType(static_cast<ColourChannelUsageType>(type));
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeGetColourChannelUsageType(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&]() -> jint {
        return static_cast<jint>(Table(instance).BaseCalls().BaseGetColourChannelUsageType());
    });
}

// A wrapping that leaves a Java exception pending, or no wrapper, stops before the SDK is called.
JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapter_nativeSetErrorListener(
    JNIEnv* env, jclass, jlong instance, jobject listener) {
    return JNINativeFrame(env, [&]() -> jobject {
        const auto& table = Table(instance);
        // Gives back the Java wrapper, as a local reference, and its native listener. The two
        // lambdas let WrapListener reuse a wrapper already made for this Java listener.
        auto [wrapper, errorListener] = WrapListener<ImageSourceErrorListenerForJNI>(
            env, listener, [](JNIEnv* e, jobject l) { return GetOrCreateJImageSourceErrorListener(e, l); },
            [](JNIEnv* e, jobject w) { return GetInstanceFromJImageSourceErrorListener(e, w); },
            "ImageSourceErrorListener instance");
        // The adapter holds the listener until it is replaced or the adapter goes.
        RegistrationHold hold = RegistrationHold::Replace(table.data, errorListener, errorListener->GetData());
        // While the adapter waits for an exiting thread, the SDK is not told and the hold is not
        // kept, but Java still receives the wrapper.
        if (!hold.WaitsForExit()) {
            table.BaseCalls().BaseSetErrorListener(errorListener);
            // The hold is kept only after the SDK has accepted the listener.
            hold.Keep();
        }
        return wrapper.take();
    });
}

// --- ImageSourceAdapterInner ---

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapterInner_nativeDestroyInstance(
    JNIEnv* env, jclass, jlong handle) {
    // Takes the same path as ImageSourceAdapter.nativeDestroyInstance, including removal from the
    // adapter map.
    JNINativeFrame(env, [&] { DeleteCImageSourceAdapter(env, HandleToPointer<ImageSourceAdapterForJNITable>(handle)); });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceAdapterInner_nativeHasNextImageToFetch(
    JNIEnv* env, jclass, jlong handle) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // The handle is read as a plain CImageSourceAdapter and its own HasNextImageToFetch is
        // called, not the table's BaseCalls().
        return CheckHandle<CImageSourceAdapter>(handle, kInstance)->HasNextImageToFetch() ? JNI_TRUE : JNI_FALSE;
    });
}

// --- ImageSourceErrorListenerWrapper ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceErrorListenerWrapper_nativeCreateInstance(
    JNIEnv* env, jclass, jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        // Only onErrorReceived is set; the peer forwards SDK errors to the Java object through
        // OnErrorReceivedUpCall.
        auto peer = MakePeer<ImageSourceErrorListenerForJNI>(
            env, thiz, nullptr, [](JNIEnv*, auto* params) { params->onErrorReceived = &OnErrorReceivedUpCall; });
        // Ownership passes to the Java handle until nativeDestroyInstance.
        return PointerToHandle(peer.release());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_ImageSourceErrorListenerWrapper_nativeDestroyInstance(
    JNIEnv*, jclass, jlong instance) {
    // Called without JNINativeFrame, and env is not used.
    DestroyPeerHandle<ImageSourceErrorListenerForJNI>(instance);
}
