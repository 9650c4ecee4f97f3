#include "KEX_JNIShares.h"

namespace zembrix_kex_jni {

void KEX_JNI_Initialize() {}

void KEX_JNI_Release() {}

} // namespace zembrix_kex_jni
