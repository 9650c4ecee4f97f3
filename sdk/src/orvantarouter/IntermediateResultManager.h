// How the router's captures reach its intermediate-result manager.
#pragma once

#include "CaptureIntermediate.h"
#include "ZembrixOrvantaRouter.h"

namespace zembrix {
namespace pul {

struct IntermediateResultManagerAccess {
    // The observer that hands a capture's intermediate results to the manager's receivers, or null
    // while it has none, so that captures nobody observes pay nothing for them.
    static capture::IntermediateResultObserver* ObserverOf(CIntermediateResultManager* manager);
};

} // namespace pul
} // namespace zembrix
