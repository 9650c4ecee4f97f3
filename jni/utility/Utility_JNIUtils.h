// The utility module's creation checks, and the seven-slot callback table of its proactive adapter
// peers with its filler.
#pragma once

#include <jni.h>

#include "HYX_JNIImageSourceAdapter.h"
#include "ZembrixUtility.h"

namespace zembrix_hyx_jni {

// The core's six slots, then the fetch image of a proactive adapter.
template <>
class ImageSourceAdapterForJNIHeadTmpl<zembrix::utility::CProactiveImageSourceAdapter> {
public:
    struct CallbackParams : ImageSourceAdapterForJNI_CallbackParams {
        CImageData* (*fetchImage)(void* userData);
    };
};

// A directory fetcher's peer holds the same table; it never uses the fetch image slot.
template <>
class ImageSourceAdapterForJNIHeadTmpl<zembrix::utility::CDirectoryFetcher> {
public:
    using CallbackParams = ImageSourceAdapterForJNIHeadTmpl<zembrix::utility::CProactiveImageSourceAdapter>::CallbackParams;
};

// A file fetcher's peer holds the core's table.
template <>
class ImageSourceAdapterForJNIHeadTmpl<zembrix::utility::CFileFetcher> {
public:
    using CallbackParams = ImageSourceAdapterForJNI_CallbackParams;
};

} // namespace zembrix_hyx_jni

namespace zembrix_utility_jni {

using ProactiveImageSourceAdapterForJNI_CallbackParams =
    zembrix_hyx_jni::ImageSourceAdapterForJNIHeadTmpl<zembrix::utility::CProactiveImageSourceAdapter>::CallbackParams;

// Each accepts a non-null instance of its Java class; a class that could not be found accepts
// nothing. The user data is not read.
bool CheckIfAbleToCreateCProactiveImageSourceAdapter(JNIEnv* env, jobject object, void* userData);
bool CheckIfAbleToCreateCDirectoryFetcher(JNIEnv* env, jobject object, void* userData);
bool CheckIfAbleToCreateCFileFetcher(JNIEnv* env, jobject object, void* userData);
bool CheckIfAbleToCreateCMultiFrameResultCrossFilter(JNIEnv* env, jobject object, void* userData);

// Fills the core's slots through the core table, then the fetch image slot with the up-call of
// Java's fetchImage.
void InitProactiveImageSourceAdapterCallbackParams(JNIEnv* env, ProactiveImageSourceAdapterForJNI_CallbackParams* params);

} // namespace zembrix_utility_jni
