#include "HYX_JNIShares.h"

namespace zembrix_hyx_jni {

bool CheckErrorCodeWarning(int errorCode) { return errorCode == -10076 || errorCode == -10077; }

} // namespace zembrix_hyx_jni
