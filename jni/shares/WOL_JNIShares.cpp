#include "WOL_JNIShares.h"

namespace zembrix_wol_jni {

void WOL_JNI_Initialize() {}

void WOL_JNI_Release() {}

} // namespace zembrix_wol_jni
