// The barcode module's function table.
#pragma once

namespace zembrix_kex_jni {

// Bound at load to this library's implementations; releasing does nothing.
void KEX_JNI_Initialize();
void KEX_JNI_Release();

} // namespace zembrix_kex_jni
