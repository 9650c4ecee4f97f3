// Live-object counters behind the barcode library's stand-in probes.
#pragma once

#include <atomic>

namespace zembrix {
namespace standin {

extern std::atomic<long> liveBarcodeItems;
extern std::atomic<long> liveDecodedBarcodesResults;
extern std::atomic<long> liveBarcodeDetails;

} // namespace standin
} // namespace zembrix
