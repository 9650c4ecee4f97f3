#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

const char* CUtilityModule::GetVersion() { return "2.0.10.1212"; }

} // namespace utility
} // namespace zembrix
