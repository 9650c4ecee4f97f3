#include "CaptureTasks.h"

namespace zembrix {
namespace pul {
namespace capture {

void AddTaskResults(const basic_structures::CImageData&, const settings::Template&, CCapturedResult&) {}

kex::CDecodedBarcodesResult* MakeDecodedBarcodesResult(const CCapturedResult&) { return nullptr; }

} // namespace capture
} // namespace pul
} // namespace zembrix
