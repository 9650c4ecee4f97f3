/*
 * Load and unload hooks of the utility module, and the registration of its four creation checks.
 * Load passes the eager class tables, StartCreationChecks and six table binders to
 * RunModuleOnLoad, and unload passes the six releases in reverse order. StartCreationChecks points
 * HL_Ability::initFromHYX at RegisterCreationChecks and tries it. RegisterOnce keeps each
 * identifier, so a rerun after a partial failure skips checks already added.
 */
#include "Utility_JNICommon.h"

#include "AllInOne_JNICommon.h"
#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIModule.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "PUL_JNIShares.h"
#include "SUH_JNIShares.h"
#include "Utility_JNIUtils.h"

using namespace zembrix_jni;
using namespace zembrix_utility_jni;

namespace {

// Identifiers of the registrations made so far. A group run that fails part way is run again at
// the next read, and must not register a check twice; the group's once-flag serialises the runs.
long proactiveAdapterId = 0;
long directoryFetcherId = 0;
long fileFetcherId = 0;
long crossFilterId = 0;

// Zero means not yet registered. The pending-exception check comes before storing, so a failed add
// leaves the identifier 0 and the next run retries it. The delayed value is set from the stored
// identifier either way.
template <typename Add>
void RegisterOnce(JNIEnv* env, long& id, DelayJNIValue<long>& value, Add&& add) {
    if (id == 0) {
        const jlong answer = add();
        CheckPendingException(env);
        id = static_cast<long>(answer);
    }
    value = id;
}

void RegisterCreationChecks(JNIEnv* env) {
    using zembrix_hyx_jni::AddFuncCheckIfNeedToCreateCImageSourceAdapter;
    // The three adapter checks go to the core's adapter registry with priorities -311, -312 and
    // -301. The cross-filter check goes to the router's filter registry with -301, so the two uses
    // of -301 are in different registries.
    RegisterOnce(env, proactiveAdapterId, HL_Ability::checkIfAbleToCreateCProactiveImageSourceAdapter, [env] {
        return AddFuncCheckIfNeedToCreateCImageSourceAdapter(env, -311, &CheckIfAbleToCreateCProactiveImageSourceAdapter,
                                                             nullptr);
    });
    RegisterOnce(env, directoryFetcherId, HL_Ability::checkIfAbleToCreateCDirectoryFetcher, [env] {
        return AddFuncCheckIfNeedToCreateCImageSourceAdapter(env, -312, &CheckIfAbleToCreateCDirectoryFetcher, nullptr);
    });
    RegisterOnce(env, fileFetcherId, HL_Ability::checkIfAbleToCreateCFileFetcher, [env] {
        return AddFuncCheckIfNeedToCreateCImageSourceAdapter(env, -301, &CheckIfAbleToCreateCFileFetcher, nullptr);
    });
    RegisterOnce(env, crossFilterId, HL_Ability::checkIfAbleToCreateCMultiFrameResultCrossFilter, [env] {
        return zembrix_pul_jni::AddFuncCheckIfNeedToCreateCCapturedResultFilter(
            env, -301, &CheckIfAbleToCreateCMultiFrameResultCrossFilter, nullptr);
    });
}

// A failure now leaves the registrations to the first read of an identifier.
void StartCreationChecks(JNIEnv*) {
    HL_Ability::initFromHYX = &RegisterCreationChecks;
    HL_Ability::initFromHYX.try_init();
}

} // namespace

jint Utility_JNI_OnLoad(JavaVM* vm, void*) {
    return RunModuleOnLoad(vm, {
        /*eagerClasses=*/{
            &JNIID_MultiFrameResultCrossFilter::clazz,
            &JNIID_ProactiveImageSourceAdapter::clazz,
            &JNIID_DirectoryFetcher::clazz,
            &JNIID_FileFetcher::clazz,
            &JNIID_UtilityModule::clazz,
            &JNIID_UtilityException::clazz,
        },
        /*lazyClasses=*/{},
        /*delayedValues=*/{&StartCreationChecks},
        /*binders=*/{
            &zembrix_hyx_jni::HYX_JNI_Initialize,
            &zembrix_pul_jni::PUL_JNI_Initialize,
            &zembrix_kex_jni::KEX_JNI_Initialize,
            &zembrix_mav_jni::MAV_JNI_Initialize,
            &zembrix_suh_jni::SUH_JNI_Initialize,
            &zembrix_nio_jni::NIO_JNI_Initialize,
        },
    });
}

void Utility_JNI_OnUnload(JavaVM* vm, void*) {
    // Releases run in the reverse order of the binders given at load, NIO first and HYX last.
    RunModuleOnUnload(vm, {
        &zembrix_nio_jni::NIO_JNI_Release,
        &zembrix_suh_jni::SUH_JNI_Release,
        &zembrix_mav_jni::MAV_JNI_Release,
        &zembrix_kex_jni::KEX_JNI_Release,
        &zembrix_pul_jni::PUL_JNI_Release,
        &zembrix_hyx_jni::HYX_JNI_Release,
    });
}
