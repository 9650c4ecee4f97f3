// Captured results across the boundary: the references Java holds on them, and the router-table
// entries that wrap one result or a multi-page array of them for Java.
#pragma once

#include <jni.h>

#include "JNIRegistry.h"
#include "ZembrixOrvantaRouter.h"

namespace zembrix_pul_jni {

// The references that Java's CapturedResult objects hold, each taken by nativeRetain.
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<zembrix::pul::CCapturedResult>>
    g_capturedResultManager;

} // namespace zembrix_pul_jni

// A new Java CapturedResult wrapping `result` (its constructor takes Java's own counted reference);
// null for a null result. A failure raises its Java exception and gives null.
extern "C" jobject MakeJCapturedResultImpl(JNIEnv* env, const zembrix::pul::CCapturedResult* result);

// A new Java array of CapturedResult, one per result of the array in its order; null for a null
// array. A failure (the first element that cannot be made included) raises its Java exception and
// gives null.
extern "C" jobjectArray MakeJCapturedResultArrayImpl(JNIEnv* env, const zembrix::pul::CCapturedResultArray* results);
