// Test control of the stand-in core: makes counted items, images and results of given values,
// and reports reference counts and how many of them are alive, so that tests can prove that
// nothing leaks and nothing goes early. Linked by the C++ tests; the JUnit suites reach it through
// com.zembrix.test.StandInControl.
#pragma once

#include <string>
#include <vector>

#include "ZembrixCore.h"
#include "ZembrixCoreImage.h"
#include "ZembrixCoreResult.h"

#if defined(_WIN32)
#  define ZEMBRIX_CONTROL_API __declspec(dllexport)
#else
#  define ZEMBRIX_CONTROL_API __attribute__((visibility("default")))
#endif

namespace zembrix_test_control {

using zembrix::basic_structures::CCapturedResultBase;
using zembrix::basic_structures::CCapturedResultItem;
using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageTag;
using zembrix::basic_structures::COriginalImageResultItem;

// A new item carrying one reference for the caller. It holds a reference on its reference item.
ZEMBRIX_CONTROL_API CCapturedResultItem* MakeItem(int type, const CCapturedResultItem* reference = nullptr,
                                                  const char* targetROIDefName = "", const char* taskName = "");
// A new original-image item that takes `image` over (null: no image); one reference for the caller.
ZEMBRIX_CONTROL_API COriginalImageResultItem* MakeOriginalImageItem(CImageData* image);
// The count of an item made here; -1 for any other item.
ZEMBRIX_CONTROL_API int ReferenceCount(const CCapturedResultItem* item);
// Items made here (clones included) that are still alive.
ZEMBRIX_CONTROL_API long LiveItems();

// A new image owning a copy of `bytes` in a buffer that LiveBuffers counts until the image frees it.
ZEMBRIX_CONTROL_API CImageData* MakeImage(const std::vector<unsigned char>& bytes, int width, int height, int stride,
                                          int format, int orientation = 0, const CImageTag* tag = nullptr);
ZEMBRIX_CONTROL_API long LiveBuffers();

// A new result; a null matrix is the identity. Takes `tag` over (null: no tag).
ZEMBRIX_CONTROL_API CCapturedResultBase* MakeResult(const char* hashId, int errorCode, const char* errorString,
                                                    const double* matrix, CImageTag* tag);
ZEMBRIX_CONTROL_API void FreeResult(CCapturedResultBase* result);

} // namespace zembrix_test_control
