// The JNI surface of com.zembrix.test.ReceiverControl: the router's intermediate-result receiver
// peers called as the SDK calls them, extra infos to call them with, and the SDK defaults that ran.
#include <jni.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "ControlJni.h"
#include "PUL_JNIIntermediateResultReceiver.h"
#include "ZembrixOrvantaRouterStandIn.h"

using zembrix::intermediate_results::CIntermediateResult;
using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::pul::CIntermediateResultReceiver;
using zembrix_test_control::FromHandle;
using zembrix_test_control::ToHandle;

namespace {

// Copies the string's modified UTF-8 characters. A null string or a failed fetch gives empty text.
std::string Text(JNIEnv* env, jstring text) {
    if (text == nullptr) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars != nullptr ? chars : "";
    if (chars != nullptr) env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// An extra info with its own texts.
struct OwnedInfo {
    // Its name pointers point into roi and task below, so the info is valid only while its owner
    // lives.
    IntermediateResultExtraInfo info{};
    std::string roi;
    std::string task;
};

using Call = std::function<void(CIntermediateResultReceiver&, void*, const IntermediateResultExtraInfo*)>;

// Every callback of the router's receiver by name, as the SDK calls it.
const std::map<std::string, Call>& Callbacks() {
    // Built once, on the first call. C++ makes this function-local static initialisation
    // thread-safe.
    static const std::map<std::string, Call> callbacks = [] {
        std::map<std::string, Call> made;
        // The argument handle must point to the type the named callback takes. The cast does not
        // check it.
        made["OnTaskResultsReceived"] = [](CIntermediateResultReceiver& r, void* a, const IntermediateResultExtraInfo* i) {
            r.OnTaskResultsReceived(static_cast<CIntermediateResult*>(a), i);
        };
        made["OnUnitResultReceived"] = [](CIntermediateResultReceiver& r, void* a, const IntermediateResultExtraInfo* i) {
            r.OnUnitResultReceived(static_cast<CIntermediateResultUnit*>(a), i);
        };
        made["OnTaskResultsReceivedInner"] = [](CIntermediateResultReceiver& r, void* a,
                                                const IntermediateResultExtraInfo* i) {
            r.OnTaskResultsReceivedInner(static_cast<CIntermediateResult*>(a), i);
        };
        made["OnTargetROIResultsReceived"] = [](CIntermediateResultReceiver& r, void* a,
                                                const IntermediateResultExtraInfo* i) {
            r.OnTargetROIResultsReceived(static_cast<CIntermediateResult*>(a), i);
        };
// Each unit callback listed by ZEMBRIX_PUL_UNIT_CALLBACKS gets an entry under its own name. The
// argument is first cast to CIntermediateResultUnit and only then down to the callback's unit
// class. Because of this, a handle made from a CIntermediateResultUnit pointer, as makeForeignUnit
// returns, is adjusted correctly to the derived class.
#define ZEMBRIX_CONTROL_CALL(Name, method, Unit)                                                        \
    made[#Name] = [](CIntermediateResultReceiver& r, void* a, const IntermediateResultExtraInfo* i) { \
        r.Name(static_cast<Unit*>(static_cast<CIntermediateResultUnit*>(a)), i);                      \
    };
        ZEMBRIX_PUL_UNIT_CALLBACKS(ZEMBRIX_CONTROL_CALL)
#undef ZEMBRIX_CONTROL_CALL
        return made;
    }();
    return callbacks;
}

// A unit of the label recogniser's or document normaliser's classes, which the stand-in does not
// make, answering the given type.
template <typename Base>
class ForeignUnit final : public Base {
public:
    explicit ForeignUnit(zembrix::intermediate_results::IntermediateResultUnitType type) : type(type) {}
    zembrix::intermediate_results::IntermediateResultUnitType GetType() const override { return type; }
    // A clone is a fresh unit of the same type with its own count of one.
    CIntermediateResultUnit* Clone() const override { return new ForeignUnit(type); }
    CIntermediateResultUnit* Retain() override {
        ++count;
        return this;
    }
    // The count starts at one for the maker, and the unit deletes itself when the last reference
    // goes.
    void Release() override {
        if (--count == 0) delete this;
    }
    // Replacing is always refused with EC_PARAMETER_VALUE_INVALID.
    int Replace(CIntermediateResultUnit*) override { return EC_PARAMETER_VALUE_INVALID; }

private:
    std::atomic<int> count{1};
    zembrix::intermediate_results::IntermediateResultUnitType type;
};

using Maker = CIntermediateResultUnit* (*)(zembrix::intermediate_results::IntermediateResultUnitType);

template <typename Base>
CIntermediateResultUnit* MakeForeign(zembrix::intermediate_results::IntermediateResultUnitType type) {
    return new ForeignUnit<Base>(type);
}

// Keyed by the receiver callback that takes each unit class. A test names a callback and gets a
// unit it can deliver there.
const std::map<std::string, Maker>& ForeignUnits() {
    namespace nir = zembrix::nio::intermediate_results;
    namespace sir = zembrix::suh::intermediate_results;
    static const std::map<std::string, Maker> makers = {
        {"OnLocalizedTextLinesReceived", &MakeForeign<nir::CLocalizedTextLinesUnit>},
        {"OnRecognizedTextLinesReceived", &MakeForeign<nir::CRecognizedTextLinesUnit>},
        {"OnRawTextLinesUnitReceived", &MakeForeign<nir::CRawTextLinesUnit>},
        {"OnDetectedQuadsReceived", &MakeForeign<sir::CDetectedQuadsUnit>},
        {"OnDeskewedImageReceived", &MakeForeign<sir::CDeskewedImageUnit>},
        {"OnLongLinesUnitReceived", &MakeForeign<sir::CLongLinesUnit>},
        {"OnCornersUnitReceived", &MakeForeign<sir::CCornersUnit>},
        {"OnCandidateQuadEdgesUnitReceived", &MakeForeign<sir::CCandidateQuadEdgesUnit>},
        {"OnLogicLinesUnitReceived", &MakeForeign<sir::CLogicLinesUnit>},
        {"OnEnhancedImageReceived", &MakeForeign<sir::CEnhancedImageUnit>},
    };
    return makers;
}

// The receiver is read through the record's self field.
CIntermediateResultReceiver* ReceiverOf(jlong record) {
    return static_cast<CIntermediateResultReceiver*>(
        FromHandle<zembrix_hyx_jni::AbstractIntermediateResultReceiverForJNITable>(record)->self);
}

} // namespace

extern "C" {

// The texts are copied, so the Java strings may go at once. The returned handle is the info
// member, and the caller frees it with freeInfo.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_ReceiverControl_makeInfo(JNIEnv* env, jclass, jstring roi, jstring task,
                                                                       jboolean sectionLevel, jint sectionType) {
    auto* owned = new OwnedInfo;
    owned->roi = Text(env, roi);
    owned->task = Text(env, task);
    // Set only after both strings are assigned, since assigning can reallocate them and move their
    // characters.
    owned->info.targetROIDefName = owned->roi.c_str();
    owned->info.taskName = owned->task.c_str();
    owned->info.isSectionLevelResult = sectionLevel != JNI_FALSE;
    owned->info.sectionType = sectionType;
    return ToHandle(&owned->info);
}

// Only handles returned by makeInfo may be freed here.
JNIEXPORT void JNICALL Java_com_zembrix_test_ReceiverControl_freeInfo(JNIEnv*, jclass, jlong info) {
    // The info is the first member of its owner.
    delete reinterpret_cast<OwnedInfo*>(FromHandle<IntermediateResultExtraInfo>(info));
}

// Returns 0 for a callback name with no foreign unit class. Otherwise returns a new unit holding
// one reference for the caller.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_ReceiverControl_makeForeignUnit(JNIEnv* env, jclass, jstring callback,
                                                                              jlong type) {
    const auto found = ForeignUnits().find(Text(env, callback));
    if (found == ForeignUnits().end()) return 0;
    return ToHandle(found->second(static_cast<zembrix::intermediate_results::IntermediateResultUnitType>(type)));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_ReceiverControl_receiverOf(JNIEnv*, jclass, jlong record) {
    return ToHandle(ReceiverOf(record));
}

// Returns false for an unknown callback name and true once the callback has run. The argument and
// info handles are passed as given, with 0 becoming null.
JNIEXPORT jboolean JNICALL Java_com_zembrix_test_ReceiverControl_deliver(JNIEnv* env, jclass, jlong record,
                                                                        jstring callback, jlong argument, jlong info) {
    const auto found = Callbacks().find(Text(env, callback));
    if (found == Callbacks().end()) return JNI_FALSE;
    found->second(*ReceiverOf(record), FromHandle<void>(argument), FromHandle<const IntermediateResultExtraInfo>(info));
    return JNI_TRUE;
}

// Empty text when no default has been recorded. Otherwise it gives the callback name followed by
// the receiver, argument and info pointers as decimal handles, separated by single spaces, for
// example "OnUnitResultReceived 123 0 456".
JNIEXPORT jstring JNICALL Java_com_zembrix_test_ReceiverControl_lastDefault(JNIEnv* env, jclass) {
    const auto last = zembrix::standin::LastIntermediateResultDefault();
    if (last.callback == nullptr) return env->NewStringUTF("");
    const std::string text = std::string(last.callback) + " " + std::to_string(ToHandle(last.receiver)) + " " +
                             std::to_string(ToHandle(last.argument)) + " " + std::to_string(ToHandle(last.info));
    return env->NewStringUTF(text.c_str());
}

} // extern "C"
