#include "CaptureTasks.h"

#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace pul {
namespace capture {

void AddTaskResults(const basic_structures::CImageData& image, const settings::Template&, CCapturedResult& result) {
    kex::CDecodedBarcodesResult* decoded = standin::DecodeBarcodes(&image, result.GetOriginalImageHashId());
    if (decoded == nullptr) return;
    const int count = decoded->GetItemsCount();
    for (int index = 0; index < count; ++index) result.AddItem(decoded->GetItem(index));
    decoded->Release();
}

kex::CDecodedBarcodesResult* MakeDecodedBarcodesResult(const CCapturedResult& result) {
    kex::CDecodedBarcodesResult* decoded = nullptr;
    const int count = result.GetItemsCount();
    for (int index = 0; index < count; ++index) {
        const basic_structures::CCapturedResultItem* item = result.GetItem(index);
        if (item == nullptr || item->GetType() != basic_structures::CRIT_BARCODE) continue;
        if (decoded == nullptr) {
            decoded = standin::MakeDecodedBarcodesResult(result.GetOriginalImageHashId(), result.GetOriginalImageTag());
            if (decoded == nullptr) return nullptr;
        }
        decoded->AddItem(item);
    }
    return decoded;
}

} // namespace capture
} // namespace pul
} // namespace zembrix
