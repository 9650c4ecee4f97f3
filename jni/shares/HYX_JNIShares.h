// The core module's function table.
#pragma once

#include "JNIHandle.h"
#include "ZembrixCore.h"

namespace zembrix_hyx_jni {

// Handles cross the table's C-linkage functions inside these one-handle records, by value.
using RetainedPtr_CImageTag =
    zembrix_jni::HandleRecord<zembrix_jni::RetainedPtr<zembrix::basic_structures::CImageTag>>;
using RetainedPtr_CImageData =
    zembrix_jni::HandleRecord<zembrix_jni::RetainedPtr<zembrix::basic_structures::CImageData>>;
using SharedPtr_CImageData = zembrix_jni::HandleRecord<zembrix_jni::SharedPtr<zembrix::basic_structures::CImageData>>;
using RetainedPtr_IntermediateResultExtraInfo =
    zembrix_jni::HandleRecord<zembrix_jni::RetainedPtr<zembrix::intermediate_results::IntermediateResultExtraInfo>>;
using SharedPtr_IntermediateResultExtraInfo_Const =
    zembrix_jni::HandleRecord<zembrix_jni::SharedPtr<const zembrix::intermediate_results::IntermediateResultExtraInfo>>;

// -10076 and -10077 are the SDK's warning codes; the router's error rule uses this.
bool CheckErrorCodeWarning(int errorCode);

// Bound at load to this library's implementations; releasing does nothing.
void HYX_JNI_Initialize();
void HYX_JNI_Release();

} // namespace zembrix_hyx_jni
