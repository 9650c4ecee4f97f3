#include "HYX_JNIShares.h"

namespace zembrix_hyx_jni {

bool CheckErrorCodeWarning(int errorCode) { return errorCode == -10076 || errorCode == -10077; }

void HYX_JNI_Initialize() {}

void HYX_JNI_Release() {}

} // namespace zembrix_hyx_jni
