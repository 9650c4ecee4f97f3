#include "ZembrixOrvantaRouter.h"

namespace zembrix {
namespace pul {

const char* COrvantaRouterModule::GetVersion() { return "3.0.10.1212"; }

} // namespace pul
} // namespace zembrix
