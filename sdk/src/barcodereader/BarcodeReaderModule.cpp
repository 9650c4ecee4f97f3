#include "ZembrixBarcodeReader.h"

namespace zembrix {
namespace kex {

const char* CBarcodeReaderModule::GetVersion() { return "11.0.10.1212"; }

} // namespace kex
} // namespace zembrix
