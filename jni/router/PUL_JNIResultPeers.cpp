// Natives of CapturedResultReceiver and CapturedResultFilter, the up-calls of their peers, and the
// router table's entries for receivers, filters and the filters' creation registry.
#include "PUL_JNIResultPeers.h"

#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIString.h"
#include "JNIText.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNICommon.h"
#include "SUH_JNIShares.h"
#include "com_zembrix_pul_CapturedResultFilter.h"
#include "com_zembrix_pul_CapturedResultReceiver.h"

using namespace zembrix_jni;

namespace zembrix_pul_jni {

// Registry of checks that decide which module makes the peer of a Java result filter. Other
// modules add checks through AddFuncCheckIfNeedToCreateCCapturedResultFilterImpl, and
// CheckIfNeedToCreateCCapturedResultFilterImpl consults them, with IsCapturedResultFilter as the
// default.
NeverDestroyed<CheckAbility> g_checkToCreateCCapturedResultFilterAbility;

namespace {

// Argument name that CheckHandle gets with each handle, so any error it reports names the Java
// "instance" parameter.
constexpr const char* kInstance = "instance";

using PeerData = ClassForJNIData::Data;

// One callback of a receiver or filter: the native result becomes its Java object through the
// module's converter, and the Java method, looked up at its first use, receives it. A conversion
// that fails, a missing method and a Java exception of the method all fail the callback: the peer
// then runs the default.
template <typename Result, typename Convert>
void CallJava(void* userData, Result* result, Convert convert, const JClassSub<jmethodID>& method) {
    // GetCallbackContext unpacks the peer's userData into an environment, the peer data and a
    // context. A null environment means Java cannot be reached from this thread, so the callback
    // returns without calling Java.
    auto [env, data, context] = GetCallbackContext<PeerData>(userData);
    if (env == nullptr) return;
    // A local reference to the Java receiver or filter that this peer stands for.
    LocalRef<> target = GetCallbackObject(env, data);
    // The converted result is held in a LocalRef so its local reference ends with this call,
    // whether or not the Java method runs.
    LocalRef<> argument(env, convert(env, result));
    // A conversion that left a Java exception stops here, before the Java method is called with a
    // half-made argument.
    CheckCallbackException(env);
    // The method ID comes from the class table that TypedUpCalls was instantiated with, so one
    // CallJava serves both receivers and filters.
    env->CallVoidMethod(target.get(), method, argument.get());
    // An exception thrown by the Java override is caught here, and the peer falls back to its
    // default for this callback.
    CheckCallbackException(env);
}

// The typed result callbacks on the methods of the receiver's or the filter's class table.
template <typename Table>
struct TypedUpCalls {
    // Each function has the exact signature of its pointer in CallbackParams, so its address goes
    // straight into the params. Table picks the Java method from the receiver's or the filter's
    // class table.
    static void OriginalImage(void* userData, COriginalImageResultItem* result) {
        CallJava(userData, result, &zembrix_hyx_jni::MakeJOriginalImageResultItem, Table::onOriginalImageResultReceived);
    }
    // Barcode results go through the kex module's converter.
    static void DecodedBarcodes(void* userData, CDecodedBarcodesResult* result) {
        CallJava(userData, result, &zembrix_kex_jni::MakeJDecodedBarcodesResult, Table::onDecodedBarcodesReceived);
    }
    // Text-line results go through the nio module's converter.
    static void TextLines(void* userData, CRecognizedTextLinesResult* result) {
        CallJava(userData, result, &zembrix_nio_jni::MakeJRecognizedTextLinesResult,
                 Table::onRecognizedTextLinesReceived);
    }
    // Processed-document results go through the suh module's converter.
    static void Document(void* userData, CProcessedDocumentResult* result) {
        CallJava(userData, result, &zembrix_suh_jni::MakeJProcessedDocumentResult,
                 Table::onProcessedDocumentResultReceived);
    }
    // Parsed results go through the mav module's converter, into the Java onParsedResultsReceived
    // method.
    static void Parsed(void* userData, CParsedResult* result) {
        CallJava(userData, result, &zembrix_mav_jni::MakeJParsedResult, Table::onParsedResultsReceived);
    }
};

// Only the receiver has a whole-result callback. The filter's params have no
// onCapturedResultReceived field, so this function is not part of TypedUpCalls.
void CapturedResultUpCall(void* userData, CCapturedResult* result) {
    CallJava(userData, result, &MakeJCapturedResult, JNIID_CapturedResultReceiver::onCapturedResultReceived);
}

// Default creation check, with the third argument being the unused userData. It answers true only
// for a non-null object of the CapturedResultFilter class, and false while that class reference is
// still null.
bool IsCapturedResultFilter(JNIEnv* env, jobject object, void*) {
    jclass filterClass = JNIID_CapturedResultFilter::clazz.Get();
    return object != nullptr && filterClass != nullptr && env->IsInstanceOf(object, filterClass) != JNI_FALSE;
}

// Turns the handle that Java keeps into the receiver peer, letting CheckHandle reject a handle it
// cannot accept.
CapturedResultReceiverForJNI* Receiver(jlong instance) {
    return CheckHandle<CapturedResultReceiverForJNI>(instance, kInstance);
}

// A filter handle points at the record type, not at the peer class. BaseCalls yields the default
// table, so these natives run the SDK filter's own operations instead of re-entering the Java
// overrides.
const CapturedResultFilterForJNIBaseTmpl<CCapturedResultFilter>& FilterBase(jlong instance) {
    return CheckHandle<CapturedResultFilterForJNITable>(instance, kInstance)->BaseCalls();
}

} // namespace

// --- router table entries ---

extern "C" void InitCapturedResultFilterCallbackParamsImpl(JNIEnv*, CapturedResultFilterForJNI_CallbackParams* params) {
    // A null params is left alone.
    if (params == nullptr) return;
    using UpCalls = TypedUpCalls<JNIID_CapturedResultFilter>;
    // These five up-calls are the same functions that the receiver uses, instantiated on the
    // filter's class table.
    params->onOriginalImageResultReceived = &UpCalls::OriginalImage;
    params->onDecodedBarcodesReceived = &UpCalls::DecodedBarcodes;
    params->onRecognizedTextLinesReceived = &UpCalls::TextLines;
    params->onProcessedDocumentResultReceived = &UpCalls::Document;
    params->onParsedResultsReceived = &UpCalls::Parsed;
    // Neither clearStatus nor init gets a Java up-call. With these null, ClearStatus and Init get
    // their behaviour from the InvokeCallableWithDefault fallback.
    params->clearStatus = nullptr;
    params->init = nullptr;
}

// checkId is passed unchanged to the registry; nativeCreateInstance passes 0.
extern "C" bool CheckIfNeedToCreateCCapturedResultFilterImpl(JNIEnv* env, jobject object, jlong checkId) {
    return JNINativeFrame(env, [&] {
        // The registered checks are consulted, and when no registered check answers,
        // IsCapturedResultFilter gives the answer.
        return CheckAbilityWithDefault<g_checkToCreateCCapturedResultFilterAbility, &IsCapturedResultFilter>(env, object,
                                                                                                             checkId);
    });
}

// Adds a module's check with its priority and userData, and returns the registry's id for it as a
// jlong.
extern "C" jlong AddFuncCheckIfNeedToCreateCCapturedResultFilterImpl(JNIEnv* env, int priority,
                                                                     bool (*check)(JNIEnv*, jobject, void*),
                                                                     void* userData) {
    return JNINativeFrame(env, [&] {
        return static_cast<jlong>(g_checkToCreateCCapturedResultFilterAbility->Add(env, priority, check, userData));
    });
}

// A null Java receiver gives handle 0 without calling JNI.
extern "C" jlong GetInstanceFromJCapturedResultReceiverImpl(JNIEnv* env, jobject jReceiver) {
    if (jReceiver == nullptr) return 0;
    // The handle is the mInstance field that nativeCreateInstance's result was stored in on the
    // Java side.
    return JNINativeFrame(env, [&] { return env->GetLongField(jReceiver, JNIID_CapturedResultReceiver::mInstance); });
}

extern "C" CCapturedResultReceiver* GetCCapturedResultReceiverImpl(JNIEnv* env, jobject jReceiver) {
    // The receiver peer derives from CCapturedResultReceiver through ClassForJNI, so the peer
    // itself is returned as the SDK receiver.
    return HandleToPointer<CapturedResultReceiverForJNI>(GetInstanceFromJCapturedResultReceiverImpl(env, jReceiver));
}

extern "C" jlong GetInstanceFromJCapturedResultFilterImpl(JNIEnv* env, jobject jFilter) {
    // A null Java filter gives handle 0 without calling JNI.
    if (jFilter == nullptr) return 0;
    return JNINativeFrame(env, [&] { return env->GetLongField(jFilter, JNIID_CapturedResultFilter::mInstance); });
}

// The SDK filter that the record stands for; null for a filter without a peer.
extern "C" CCapturedResultFilter* GetCCapturedResultFilterImpl(JNIEnv* env, jobject jFilter) {
    // The handle is checked for 0 here because, unlike the receiver, the SDK filter is read from
    // the record's origin field, which needs a record to exist.
    const jlong record = GetInstanceFromJCapturedResultFilterImpl(env, jFilter);
    return record != 0 ? HandleToPointer<CapturedResultFilterForJNITable>(record)->origin : nullptr;
}

} // namespace zembrix_pul_jni

using namespace zembrix_pul_jni;

// --- CapturedResultReceiver ---

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_CapturedResultReceiver_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                          jobject thiz) {
    // The handle returned here is what Java stores in mInstance and later passes to every native
    // of CapturedResultReceiver.
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        // The lambda fills all six up-calls, including the whole-result callback that filters
        // lack.
        auto peer = MakePeer<CapturedResultReceiverForJNI>(env, thiz, nullptr, [](JNIEnv*, auto* params) {
            using UpCalls = TypedUpCalls<JNIID_CapturedResultReceiver>;
            params->onCapturedResultReceived = &CapturedResultUpCall;
            params->onOriginalImageResultReceived = &UpCalls::OriginalImage;
            params->onDecodedBarcodesReceived = &UpCalls::DecodedBarcodes;
            params->onRecognizedTextLinesReceived = &UpCalls::TextLines;
            params->onProcessedDocumentResultReceived = &UpCalls::Document;
            params->onParsedResultsReceived = &UpCalls::Parsed;
        });
        // Ownership moves to the Java object; nativeDestroyInstance hands the handle back to
        // DestroyPeerHandle.
        return PointerToHandle(peer.release());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResultReceiver_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                          jlong instance) {
    // No JNINativeFrame wraps this call, and the environment goes unused.
    DestroyPeerHandle<CapturedResultReceiverForJNI>(instance);
}

JNIEXPORT jint JNICALL Java_com_zembrix_pul_CapturedResultReceiver_nativeGetObservedResultItemTypes(JNIEnv* env, jclass,
                                                                                                     jlong instance) {
    // Receiver natives call the peer directly, because these operations have no Java override to
    // avoid.
    return JNINativeFrame(env, [&]() -> jint { return Receiver(instance)->GetObservedResultItemTypes(); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_pul_CapturedResultReceiver_nativeGetName(JNIEnv* env, jclass,
                                                                                     jlong instance) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, Receiver(instance)->GetName()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResultReceiver_nativeSetName(JNIEnv* env, jclass, jlong instance,
                                                                                  jstring name) {
    JNINativeFrame(env, [&] {
        CapturedResultReceiverForJNI* receiver = Receiver(instance);
        // The receiver is looked up first, so a bad handle fails before the string is converted;
        // text must stay alive until SetName has copied or used it.
        JNIUTFString text = MakeInplaceJNIUTFString(env, name, "name");
        receiver->SetName(text.data());
    });
}

// Body of Java's default implementations. The Java result argument is ignored, and the Base method
// gets nullptr, which it hands to any other origin receiver and then to the SDK class.
#define ZEMBRIX_RECEIVER_DEFAULT(Native, Base)                                                                       \
    JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResultReceiver_##Native(JNIEnv* env, jclass, jlong instance, \
                                                                                jobject) {                            \
        JNINativeFrame(env, [&] { Receiver(instance)->Base(nullptr); });                                               \
    }
// Six defaults for the receiver, one for each callback in its CallbackParams.
ZEMBRIX_RECEIVER_DEFAULT(nativeOnCapturedResultReceived, BaseOnCapturedResultReceived)
ZEMBRIX_RECEIVER_DEFAULT(nativeOnOriginalImageResultReceived, BaseOnOriginalImageResultReceived)
ZEMBRIX_RECEIVER_DEFAULT(nativeOnDecodedBarcodesReceived, BaseOnDecodedBarcodesReceived)
ZEMBRIX_RECEIVER_DEFAULT(nativeOnRecognizedTextLinesReceived, BaseOnRecognizedTextLinesReceived)
ZEMBRIX_RECEIVER_DEFAULT(nativeOnProcessedDocumentResultReceived, BaseOnProcessedDocumentResultReceived)
ZEMBRIX_RECEIVER_DEFAULT(nativeOnParsedResultsReceived, BaseOnParsedResultsReceived)
#undef ZEMBRIX_RECEIVER_DEFAULT

// --- CapturedResultFilter ---

JNIEXPORT jlong JNICALL Java_com_zembrix_pul_CapturedResultFilter_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                        jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        CheckNull(thiz, "thiz");
        // When the registry says this module should not make the peer, the Java filter gets handle
        // 0. GetCCapturedResultFilterImpl then answers null for it.
        if (!CheckIfNeedToCreateCCapturedResultFilter(env, thiz, 0)) {
            // A check that threw in Java is reported instead of returning 0 silently.
            CheckPendingException(env);
            return 0;
        }
        // Params are filled through the router-table entry, so the filter gets the same up-calls
        // as InitCapturedResultFilterCallbackParamsImpl sets.
        auto peer = MakePeer<CapturedResultFilterForJNI>(
            env, thiz, nullptr, [](JNIEnv* e, auto* params) { InitCapturedResultFilterCallbackParams(e, params); });
        // Catches an exception that making the peer left behind.
        CheckPendingException(env);
        // The handle is made from the record type, because FilterBase,
        // GetCCapturedResultFilterImpl and DestroyPeerHandle all read it as
        // CapturedResultFilterForJNITable.
        CapturedResultFilterForJNITable* record = peer.release();
        return PointerToHandle(record);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResultFilter_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                        jlong instance) {
    // Destroyed through the record type, matching how nativeCreateInstance made the handle.
    DestroyPeerHandle<CapturedResultFilterForJNITable>(instance);
}

JNIEXPORT jint JNICALL Java_com_zembrix_pul_CapturedResultFilter_nativeGetFilteredResultItemTypes(JNIEnv* env, jclass,
                                                                                                   jlong instance) {
    // The call goes through FilterBase, so it reaches the SDK filter that the record targets.
    return JNINativeFrame(env, [&]() -> jint { return FilterBase(instance).BaseGetFilteredResultItemTypes(); });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_pul_CapturedResultFilter_nativeGetName(JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&] { return NewJavaString(env, FilterBase(instance).BaseGetName()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResultFilter_nativeSetName(JNIEnv* env, jclass, jlong instance,
                                                                                jstring name) {
    JNINativeFrame(env, [&] {
        const auto& base = FilterBase(instance);
        JNIUTFString text = MakeInplaceJNIUTFString(env, name, "name");
        // text must outlive this call, because BaseSetName gets only its character pointer.
        base.BaseSetName(text.data());
    });
}

// Same as the receiver's defaults, but routed through FilterBase. The qualified call of T's own
// operation on the target is made with a null result.
#define ZEMBRIX_FILTER_DEFAULT(Native, Base)                                                                       \
    JNIEXPORT void JNICALL Java_com_zembrix_pul_CapturedResultFilter_##Native(JNIEnv* env, jclass, jlong instance, \
                                                                              jobject) {                            \
        JNINativeFrame(env, [&] { FilterBase(instance).Base(nullptr); });                                            \
    }
// Five defaults; filters have no whole-result callback.
ZEMBRIX_FILTER_DEFAULT(nativeOnOriginalImageResultReceived, BaseOnOriginalImageResultReceived)
ZEMBRIX_FILTER_DEFAULT(nativeOnDecodedBarcodesReceived, BaseOnDecodedBarcodesReceived)
ZEMBRIX_FILTER_DEFAULT(nativeOnRecognizedTextLinesReceived, BaseOnRecognizedTextLinesReceived)
ZEMBRIX_FILTER_DEFAULT(nativeOnProcessedDocumentResultReceived, BaseOnProcessedDocumentResultReceived)
ZEMBRIX_FILTER_DEFAULT(nativeOnParsedResultsReceived, BaseOnParsedResultsReceived)
#undef ZEMBRIX_FILTER_DEFAULT
