// Test hooks of the stand-in router: how many of its captured results, result arrays and items are
// alive, and their reference counts, so that tests can prove that nothing leaks and nothing goes
// early. Not part of the SDK's interface.
#pragma once

#include "ZembrixOrvantaRouterResult.h"

namespace zembrix {
namespace standin {

ZEMBRIX_API long LiveCapturedResultCount();
ZEMBRIX_API long LiveCapturedResultArrayCount();
// Original-image items made by captures, clones included.
ZEMBRIX_API long LiveOriginalImageItemCount();
// The reference count of a result or array made by the router; -1 for any other.
ZEMBRIX_API int RouterReferenceCount(const pul::CCapturedResult* result);
ZEMBRIX_API int RouterReferenceCount(const pul::CCapturedResultArray* results);

} // namespace standin
} // namespace zembrix
