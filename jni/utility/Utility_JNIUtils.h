// The utility module's creation checks.
#pragma once

#include <jni.h>

namespace zembrix_utility_jni {

// Each accepts a non-null instance of its Java class; a class that could not be found accepts
// nothing. The user data is not read.
bool CheckIfAbleToCreateCProactiveImageSourceAdapter(JNIEnv* env, jobject object, void* userData);
bool CheckIfAbleToCreateCDirectoryFetcher(JNIEnv* env, jobject object, void* userData);
bool CheckIfAbleToCreateCFileFetcher(JNIEnv* env, jobject object, void* userData);
bool CheckIfAbleToCreateCMultiFrameResultCrossFilter(JNIEnv* env, jobject object, void* userData);

} // namespace zembrix_utility_jni
