#include "ZembrixCore.h"

namespace zembrix {
namespace basic_structures {

const char* CCoreModule::GetVersion() { return "3.0.10.1212"; }

} // namespace basic_structures
} // namespace zembrix
