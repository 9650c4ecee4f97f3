// The code parser's function table, bound on first use from its sibling bridge library.
#pragma once

#include <jni.h>

#include "ZembrixCodeParser.h"

namespace zembrix_mav_jni {

jobject MakeJParsedResultItem(JNIEnv* env, const zembrix::mav::CParsedResultItem* item);
jobject MakeJParsedResult(JNIEnv* env, const zembrix::mav::CParsedResult* result);
zembrix::mav::CParsedResult* GetCParsedResult(JNIEnv* env, jobject result);

// Arms the binder; the library is opened by the first call of an entry.
void MAV_JNI_Initialize();
// Closes the library if it is open and empties the entries.
void MAV_JNI_Release();

} // namespace zembrix_mav_jni
