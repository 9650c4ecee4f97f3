// The converter behind the image-processing function table.
#include "WOL_JNIShares.h"

#include "JNIException.h"

namespace zembrix_wol_jni {

// The caller takes over the new element's reference.
extern "C" CPredetectedRegionElement* CreateCPredetectedRegionElementImpl(JNIEnv* env) {
    return zembrix_jni::JNINativeFrame(
        env, [] { return zembrix::wol::CImageProcessingModule::CreatePredetectedRegionElement(); });
}

} // namespace zembrix_wol_jni
