// Stand-in entry points of the barcode library that the SDK's own interface hides: the decoder that
// a capture runs on each image, makers of items and results of given values, and live counts, so
// that tests can prove that nothing leaks and nothing goes early. Not part of the SDK's interface.
#pragma once

#include <string>

#include "ZembrixBarcodeReader.h"

namespace zembrix {
namespace standin {

// Decodes every barcode of the given formats that the image holds. A new result carrying one
// reference for the caller; no barcode gives an empty result. Null for a null image or when memory
// runs out. The result gets the given hash id and a copy of the image's tag.
//
// What the decoder cannot tell is filled with fixed values: confidence 100, module size 0, never
// read as a direct part marking; details other than those below keep their defaults (zero rows,
// columns and version, QR model 2, no codewords, PDF417 row indicators present). From the decoder:
// the QR error-correction level (0 to 3 for L to H), its structured-append page, total and parity;
// the PDF417 error-correction level; the check digit of EAN, UPC codes.
ZEMBRIX_API kex::CDecodedBarcodesResult* DecodeBarcodes(const basic_structures::CImageData* image,
                                                        const char* hashId = "",
                                                        unsigned long long formats = kex::BF_ALL);

struct BarcodeItemValues {
    kex::BarcodeFormat format = kex::BF_NULL;
    std::string formatString;
    std::string text;
    std::string bytes;
    basic_structures::CQuadrilateral location;
    int confidence = 0;
    int angle = 0;
    int moduleSize = 0;
    bool isDPM = false;
    bool isMirrored = false;
};

// A new barcode item carrying one reference for the caller; it takes `details` over (null: none).
ZEMBRIX_API kex::CBarcodeResultItem* MakeBarcodeResultItem(const BarcodeItemValues& values,
                                                           kex::CBarcodeDetails* details);
// A new empty result carrying one reference for the caller; it copies `tag` (null: none).
ZEMBRIX_API kex::CDecodedBarcodesResult* MakeDecodedBarcodesResult(const char* hashId,
                                                                   const basic_structures::CImageTag* tag = nullptr);

// The reference count of an item or result made by this library; -1 for any other.
ZEMBRIX_API int BarcodeReferenceCount(const kex::CBarcodeResultItem* item);
ZEMBRIX_API int BarcodeReferenceCount(const kex::CDecodedBarcodesResult* result);
// Live objects of this library: items (clones included), results and details.
ZEMBRIX_API long LiveBarcodeResultItemCount();
ZEMBRIX_API long LiveDecodedBarcodesResultCount();
ZEMBRIX_API long LiveBarcodeDetailsCount();

} // namespace standin
} // namespace zembrix
