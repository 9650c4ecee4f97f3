#include "PUL_JNIShares.h"

#include "AllInOne_JNIImplementation.h"
#include "JNIShares.h"
#include "PUL_JNICapturedResult.h"
#include "PUL_JNICommon.h"

namespace zembrix_pul_jni {

namespace {

// Empty: the table is bound at load.
zembrix_jni::CallOnce<void(JNIEnv*)> delayInitializePUL;

// The settings converters of this file, which the settings entries call directly. Until they are
// written the entries raise UnsatisfiedLinkError "<entry> not found".
constexpr zembrix_jni::ImplPointer<tagSimplifiedOrvantaSettings(JNIEnv*, jobject)>
    funcMakeSimplifiedOrvantaSettingsImpl = nullptr;
constexpr zembrix_jni::ImplPointer<jobject(JNIEnv*, const tagSimplifiedOrvantaSettings*)>
    funcMakeJSimplifiedOrvantaSettingsImpl = nullptr;

ZEMBRIX_PUL_ENTRIES(ZEMBRIX_SHARES_DEFINE_POINTER)

} // namespace

#define ZEMBRIX_PUL_WRAPPER(...) ZEMBRIX_SHARES_DEFINE_WRAPPER(zembrix_common_jni::LoadOrvantaRouterModule, delayInitializePUL, __VA_ARGS__)
ZEMBRIX_PUL_SETTINGS_ENTRIES(ZEMBRIX_PUL_WRAPPER)
ZEMBRIX_PUL_ENTRIES(ZEMBRIX_PUL_WRAPPER)
#undef ZEMBRIX_PUL_WRAPPER

void PUL_JNI_Initialize() {
    PUL_JNI_Initialize_Static();
    funcGetCOrvantaRouterImpl = &GetCOrvantaRouterImpl;
    funcMakeJCapturedResultImpl = &MakeJCapturedResultImpl;
    funcMakeJCapturedResultArrayImpl = &MakeJCapturedResultArrayImpl;
    // Each further implementation gets its line here when it is written. Until then its entry
    // raises UnsatisfiedLinkError "<entry> not found". Still waiting: result receivers and filters
    // with their callback tables and creation checks; intermediate-result receivers; the
    // buffered-items manager; capture and image source state listeners.
}

void PUL_JNI_Release() {}

} // namespace zembrix_pul_jni
