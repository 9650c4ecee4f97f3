// The image-processing module's function table.
#pragma once

namespace zembrix_wol_jni {

// Bound at load to this library's implementations; releasing does nothing.
void WOL_JNI_Initialize();
void WOL_JNI_Release();

} // namespace zembrix_wol_jni
