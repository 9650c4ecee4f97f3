// The router module's function table.
#pragma once

#include <jni.h>

#include "JNISharesEntries.h"
#include "ZembrixOrvantaRouter.h"

namespace zembrix_pul_jni {

using zembrix::pul::CBufferedItemsManager;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::CCapturedResultFilter;
using zembrix::pul::CCapturedResultReceiver;
using zembrix::pul::COrvantaRouter;

// The callback tables of the router's peers, filled through the table.
struct CapturedResultFilterForJNI_CallbackParams;
// Both callback structs are only declared here, so the table can pass them only by pointer and
// this header needs neither layout. InitCapturedResultFilterCallbackParams fills the first and
// InitIntermediateResultReceiverCallbackParams the second.
struct IntermediateResultReceiver_CallbackParams;

// Result, entry, implementation, (parameters), (arguments), in table order. The table begins with
// the two settings entries, which call the converters of this table's own source file.
#define ZEMBRIX_PUL_SETTINGS_ENTRIES(ENTRY)                                                                         \
    ENTRY(tagSimplifiedOrvantaSettings, MakeSimplifiedOrvantaSettings, MakeSimplifiedOrvantaSettingsImpl,          \
          (JNIEnv* env, jobject jsettings), (env, jsettings))                                                       \
    ENTRY(jobject, MakeJSimplifiedOrvantaSettings, MakeJSimplifiedOrvantaSettingsImpl,                             \
          (JNIEnv* env, const tagSimplifiedOrvantaSettings* settings), (env, settings))

// Each row is expanded once by every macro handed to this list, so a new row gets its declarations
// in each expansion at once. AddFuncCheckIfNeedToCreateCCapturedResultFilter registers a check
// function with a priority and an opaque userData pointer, and returns a jlong.
// Utility_JNICommon.cpp stores that value as the registration's identifier and treats 0 as not yet
// registered.
#define ZEMBRIX_PUL_ENTRIES(ENTRY)                                                                                  \
    ENTRY(COrvantaRouter*, GetCOrvantaRouter, GetCOrvantaRouterImpl, (JNIEnv* env, jobject jRouter), (env, jRouter)) \
    ENTRY(jobject, MakeJCapturedResult, MakeJCapturedResultImpl, (JNIEnv* env, const CCapturedResult* result),     \
          (env, result))                                                                                            \
    ENTRY(jobjectArray, MakeJCapturedResultArray, MakeJCapturedResultArrayImpl,                                    \
          (JNIEnv* env, const CCapturedResultArray* results), (env, results))                                       \
    ENTRY(CCapturedResultReceiver*, GetCCapturedResultReceiver, GetCCapturedResultReceiverImpl,                    \
          (JNIEnv* env, jobject jReceiver), (env, jReceiver))                                                       \
    ENTRY(CCapturedResultFilter*, GetCCapturedResultFilter, GetCCapturedResultFilterImpl,                          \
          (JNIEnv* env, jobject jFilter), (env, jFilter))                                                           \
    ENTRY(jlong, GetInstanceFromJIntermediateResultReceiver, GetInstanceFromJIntermediateResultReceiverImpl,       \
          (JNIEnv* env, jobject jReceiver), (env, jReceiver))                                                       \
    ENTRY(jobject, MakeBufferedItemsManager, MakeBufferedItemsManagerImpl,                                         \
          (JNIEnv* env, const CBufferedItemsManager* manager), (env, manager))                                      \
    ENTRY(void, InitCapturedResultFilterCallbackParams, InitCapturedResultFilterCallbackParamsImpl,                \
          (JNIEnv* env, CapturedResultFilterForJNI_CallbackParams* params), (env, params))                          \
    ENTRY(bool, CheckIfNeedToCreateCCapturedResultFilter, CheckIfNeedToCreateCCapturedResultFilterImpl,            \
          (JNIEnv* env, jobject object, jlong checkId), (env, object, checkId))                                     \
    ENTRY(jlong, AddFuncCheckIfNeedToCreateCCapturedResultFilter, AddFuncCheckIfNeedToCreateCCapturedResultFilterImpl, \
          (JNIEnv* env, int priority, bool (*check)(JNIEnv*, jobject, void*), void* userData),                      \
          (env, priority, check, userData))                                                                         \
    ENTRY(void, InitIntermediateResultReceiverCallbackParams, InitIntermediateResultReceiverCallbackParamsImpl,    \
          (JNIEnv* env, IntermediateResultReceiver_CallbackParams* params), (env, params))                          \
    ENTRY(jobject, GetOrCreateJImageSourceStateListener, GetOrCreateJImageSourceStateListenerImpl,                 \
          (JNIEnv* env, jobject jListener), (env, jListener))                                                       \
    ENTRY(jlong, GetInstanceFromJImageSourceStateListener, GetInstanceFromJImageSourceStateListenerImpl,           \
          (JNIEnv* env, jobject jListener), (env, jListener))                                                       \
    ENTRY(jlong, GetInstanceFromJCapturedResultReceiver, GetInstanceFromJCapturedResultReceiverImpl,               \
          (JNIEnv* env, jobject jReceiver), (env, jReceiver))                                                       \
    ENTRY(jlong, GetInstanceFromJCapturedResultFilter, GetInstanceFromJCapturedResultFilterImpl,                   \
          (JNIEnv* env, jobject jFilter), (env, jFilter))                                                           \
    ENTRY(jobject, GetOrCreateJCaptureStateListener, GetOrCreateJCaptureStateListenerImpl,                         \
          (JNIEnv* env, jobject jListener), (env, jListener))                                                       \
    ENTRY(jlong, GetInstanceFromJCaptureStateListener, GetInstanceFromJCaptureStateListenerImpl,                   \
          (JNIEnv* env, jobject jListener), (env, jListener))

// The settings rows are expanded for the wrapper only. Their implementations are converters
// defined in this table's own source file, so unlike the rows below they get no implementation
// declaration here.
ZEMBRIX_PUL_SETTINGS_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_PUL_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_PUL_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// Binds the entries whose implementations this library has; releasing does nothing.
void PUL_JNI_Initialize();
// Utility_JNI_OnLoad runs PUL_JNI_Initialize as its second binder, right after HYX_JNI_Initialize.
// Utility_JNI_OnUnload runs PUL_JNI_Release fifth, the reverse of that order.
void PUL_JNI_Release();

} // namespace zembrix_pul_jni
