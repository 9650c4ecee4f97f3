// The router module's function table.
#pragma once

namespace zembrix_pul_jni {

// Bound at load to this library's implementations; releasing does nothing.
void PUL_JNI_Initialize();
void PUL_JNI_Release();

} // namespace zembrix_pul_jni
