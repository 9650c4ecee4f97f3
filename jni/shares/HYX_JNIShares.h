// The core module's function table.
#pragma once

namespace zembrix_hyx_jni {

// -10076 and -10077 are the SDK's warning codes; the router's error rule uses this.
bool CheckErrorCodeWarning(int errorCode);

} // namespace zembrix_hyx_jni
