// Cached answers of CoreModule's static loader checks.
#pragma once

#include <jni.h>

namespace zembrix_common_jni {

// Each asks its Java method once and keeps the answer, false included. A Java exception raised by
// the method (or left by a missing CoreModule) is pending afterwards and the call throws
// JNIEnvException, so the exception reaches the native's caller; load hooks clear it.
bool LoadCoreModule(JNIEnv* env);
bool LoadBarcodeReaderModule(JNIEnv* env);
bool LoadOrvantaRouterModule(JNIEnv* env);
bool LoadCodeParserModule(JNIEnv* env);
bool LoadDocumentNormalizerModule(JNIEnv* env);
bool LoadImageProcessingModule(JNIEnv* env);
bool LoadLabelRecognizerModule(JNIEnv* env);
// The utility module is part of this library: always true, Java is not asked.
bool LoadUtilityModule(JNIEnv* env);

} // namespace zembrix_common_jni
