#include "PUL_JNIShares.h"

namespace zembrix_pul_jni {

void PUL_JNI_Initialize() {}

void PUL_JNI_Release() {}

} // namespace zembrix_pul_jni
