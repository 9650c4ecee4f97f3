// The code parser's function table, bound on first use from its sibling bridge library.
#pragma once

#include <jni.h>

#include "JNISharesEntries.h"
#include "ZembrixCodeParser.h"

namespace zembrix_mav_jni {

using zembrix::mav::CParsedResult;
using zembrix::mav::CParsedResultItem;

// Result, entry, implementation (the sibling library's symbol), (parameters), (arguments).
#define ZEMBRIX_MAV_ENTRIES(ENTRY)                                                                                  \
    ENTRY(jobject, MakeJParsedResultItem, MakeJParsedResultItemImpl, (JNIEnv* env, const CParsedResultItem* item), \
          (env, item))                                                                                              \
    ENTRY(jobject, MakeJParsedResult, MakeJParsedResultImpl, (JNIEnv* env, const CParsedResult* result),           \
          (env, result))                                                                                            \
    ENTRY(CParsedResult*, GetCParsedResult, GetCParsedResultImpl, (JNIEnv* env, jobject jResult), (env, jResult))

ZEMBRIX_MAV_ENTRIES(ZEMBRIX_SHARES_DECLARE_WRAPPER)
ZEMBRIX_MAV_ENTRIES(ZEMBRIX_SHARES_DECLARE_IMPL)

// Arms the binder; the library is opened by the first call of an entry.
void MAV_JNI_Initialize();
// Closes the library if it is open and empties the entries.
void MAV_JNI_Release();

} // namespace zembrix_mav_jni
