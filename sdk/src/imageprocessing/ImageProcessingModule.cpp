#include "ZembrixImageProcessing.h"

namespace zembrix {
namespace wol {

const char* CImageProcessingModule::GetVersion() { return "3.0.10.1212"; }

} // namespace wol
} // namespace zembrix
