// A barcode task of a capture: decoding with the template's options, then its filters.
#include <re2/re2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace standin {

namespace {

using basic_structures::CQuadrilateral;
using basic_structures::CRect;
using basic_structures::ZBPoint_;

// The Quiet option keeps RE2 from logging compile errors. UTF-8 encoding makes `.` and character
// classes match whole code points, which agrees with the way CodePoints measures the text.
RE2::Options PatternOptions() {
    RE2::Options options(RE2::Quiet);
    options.set_encoding(RE2::Options::EncodingUTF8);
    return options;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "é" is the two
// bytes 0xC3 0xA9, whose second byte is a continuation, so it counts as 1.
std::size_t CodePoints(const char* text) {
    std::size_t count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Averages the four corners, truncating toward zero, and sums in long long so large coordinates
// cannot overflow int. For x values 0, 10, 10 and 0 the centre x is 20/4 = 5.
ZBPoint_<int> Centre(const CQuadrilateral& location) {
    long long x = 0;
    long long y = 0;
    for (const auto& point : location.points) {
        x += point[0];
        y += point[1];
    }
    return ZBPoint_<int>(static_cast<int>(x / 4), static_cast<int>(y / 4));
}

// The bounding rectangle of the region, widened to whole pixels.
void SetDecodedRectangle(const CQuadrilateral& region, DecodeOptions& decode) {
    const CRect box = region.GetBoundingRect();
    decode.wholeImage = false;
    decode.left = box.left;
    decode.top = box.top;
    // The +1 makes the right and bottom edges exclusive. INT_MAX is left as it is, because adding
    // 1 would overflow.
    decode.right = box.right == INT_MAX ? box.right : box.right + 1;
    decode.bottom = box.bottom == INT_MAX ? box.bottom : box.bottom + 1;
}

} // namespace

// Uses the same options as FilterBarcodes, so a pattern accepted here also compiles there.
bool CheckBarcodeTextPattern(const std::string& pattern, std::string* error) {
    const RE2 compiled(pattern, PatternOptions());
    if (compiled.ok()) return true;
    if (error != nullptr) *error = compiled.error();
    return false;
}

// An item must pass these tests in order: confidence, text length in code points (a negative
// minimum counts as 0), a full match of the pattern, and a centre inside the region. The count cap
// comes last, so only items that passed every other test use up places. Removing items inside the
// loop would shift the indices, which is why refused items are collected first.
void FilterBarcodes(kex::CDecodedBarcodesResult& result, const BarcodeReadingOptions& options) {
    // Every decision reads the result as the decoder left it; removals come last.
    std::unique_ptr<RE2> pattern;
    if (!options.barcodeTextRegExPattern.empty()) {
        pattern = std::make_unique<RE2>(options.barcodeTextRegExPattern, PatternOptions());
    }
    std::vector<const kex::CBarcodeResultItem*> refused;
    int kept = 0;
    const int count = result.GetItemsCount();
    for (int index = 0; index < count; ++index) {
        const kex::CBarcodeResultItem* item = result.GetItem(index);
        if (item == nullptr) continue;
        const char* text = item->GetText() != nullptr ? item->GetText() : "";
        bool accepted = item->GetConfidence() >= options.minResultConfidence &&
                        CodePoints(text) >= static_cast<std::size_t>(std::max(0, options.minBarcodeTextLength));
        // A pattern that does not compile matches nothing.
        if (accepted && pattern != nullptr) accepted = pattern->ok() && RE2::FullMatch(text, *pattern);
        if (accepted && options.hasRegion) {
            const ZBPoint_<int> centre = Centre(item->GetLocation());
            accepted = options.region.Contains(&centre);
        }
        // With an expected count of 2 and five items passing, the first two in the result's order
        // are kept and the other three are removed.
        if (accepted && options.expectedBarcodesCount > 0 && kept >= options.expectedBarcodesCount) accepted = false;
        if (accepted) {
            ++kept;
        } else {
            refused.push_back(item);
        }
    }
    for (const kex::CBarcodeResultItem* item : refused) result.RemoveItem(item);
}

// The region narrows decoding to its bounding rectangle, and filtering then checks each barcode's
// centre against the exact region. A null result is returned unfiltered.
kex::CDecodedBarcodesResult* ReadBarcodes(const basic_structures::CImageData* image, const char* hashId,
                                          const BarcodeReadingOptions& options) {
    DecodeOptions decode = options.decode;
    if (options.hasRegion) SetDecodedRectangle(options.region, decode);
    kex::CDecodedBarcodesResult* result = DecodeBarcodes(image, hashId, decode);
    if (result != nullptr) FilterBarcodes(*result, options);
    return result;
}

} // namespace standin
} // namespace zembrix
