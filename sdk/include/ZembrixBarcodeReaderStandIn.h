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
// Linear barcodes are read along the image's rows and along its columns alike, so that barcodes of
// both orientations in one image are all found, those touching the image's edge included; each
// barcode is reported once, however many lines read it, also when lines across its middle do not.
//
// What the decoder cannot tell is filled with fixed values: confidence 100, module size 0, never
// read as a direct part marking; details other than those below keep their defaults (zero rows,
// columns and version, QR model 2, no codewords, PDF417 row indicators present). From the decoder:
// the QR error-correction level (0 to 3 for L to H), its structured-append page, total and parity;
// the PDF417 error-correction level; the check digit of EAN, UPC codes.
ZEMBRIX_API kex::CDecodedBarcodesResult* DecodeBarcodes(const basic_structures::CImageData* image,
                                                        const char* hashId = "",
                                                        unsigned long long formats = kex::BF_ALL);

// What the decoder does with the 2 or 5 digit add-on of EAN and UPC codes: leave it, read it when
// it is there (its digits join the text after a space), or read only symbols that carry one. A
// symbol read with and without its add-on is one barcode, with the add-on when it was read.
enum class AddOnMode { Ignore, Read, Require };

struct DecodeOptions {
    unsigned long long formats = kex::BF_ALL;
    // Code 39 read as full ASCII ("+A" is "a").
    bool code39ExtendedMode = false;
    AddOnMode eanAddOn = AddOnMode::Ignore;
    // The pixels read: [left, right) x [top, bottom), cut to the image; all of them when
    // `wholeImage`. Locations are given in the image's pixels whatever is read.
    bool wholeImage = true;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // When the shorter side of what is read is longer than this, it is scaled down to this
    // before decoding; 0 never scales.
    int scaleDownThreshold = 0;
};

// DecodeBarcodes with the given options.
ZEMBRIX_API kex::CDecodedBarcodesResult* DecodeBarcodes(const basic_structures::CImageData* image,
                                                        const char* hashId, const DecodeOptions& options);

// A barcode task: what it decodes and the filters its results pass.
struct BarcodeReadingOptions {
    DecodeOptions decode;
    // Where barcodes are read, in the image's pixels: only the bounding rectangle of the region
    // is decoded, and barcodes whose centre lies outside the region are dropped.
    bool hasRegion = false;
    basic_structures::CQuadrilateral region;
    // At most this many barcodes, the first ones the decoder gives; 0 for any number.
    int expectedBarcodesCount = 0;
    int minResultConfidence = 0;
    // Characters (code points) of the text.
    int minBarcodeTextLength = 0;
    // A regular expression (RE2) that the whole text must match; empty for any text.
    std::string barcodeTextRegExPattern;
};

// Decodes with the task's options and drops what its filters refuse. A new result carrying one
// reference for the caller, as DecodeBarcodes gives.
ZEMBRIX_API kex::CDecodedBarcodesResult* ReadBarcodes(const basic_structures::CImageData* image,
                                                      const char* hashId, const BarcodeReadingOptions& options);

// Removes from `result` the items that the filters of `options` refuse and those beyond the
// expected count; the others keep their order.
ZEMBRIX_API void FilterBarcodes(kex::CDecodedBarcodesResult& result, const BarcodeReadingOptions& options);

// Whether `pattern` is a regular expression that the text filter takes; when not, `error` (if
// given) tells why.
ZEMBRIX_API bool CheckBarcodeTextPattern(const std::string& pattern, std::string* error);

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

// A new empty unit of one of the barcode reader's six types, carrying one reference for the caller;
// null for any other value. Its image units hold no image; its matrices are the identity. The
// core's probes (ZembrixCoreStandIn.h: reference counts, live units and elements, injected codes)
// reach this library's units and elements too.
ZEMBRIX_API intermediate_results::CIntermediateResultUnit* MakeBarcodeUnit(
    intermediate_results::IntermediateResultUnitType type);

// The units that the barcode reading of a captured image makes, from its decoding `decoded` (null:
// nothing was found), as one intermediate result (free it with FreeIntermediateResult of
// ZembrixCoreStandIn.h), in this order:
//   scaled barcode image  the luminance the decoder read, halved until its longer side is at most
//                         1280 pixels, with the matrices of that scale
//   candidate zones       per barcode, the upright rectangle around it; its possible formats are
//                         every linear format for a linear barcode, the barcode's format otherwise
//   localized barcodes    per barcode, its corners and format (possible formats), angle, module
//                         size and confidence
//   per barcode, a deformation-resisted barcode image unit and a complemented barcode image unit:
//                         the luminance inside the rectangle, and the corners in its coordinates;
//                         their matrices move between the rectangle and the image
//   decoded barcodes      per barcode, what the decoding read (its details copied), referring to
//                         its localized barcode, with one standard reading whose sampling image is
//                         the luminance inside the rectangle; deformation 0, clarity the contrast
//                         of that image, 0 to 100
// Units other than the image units are in the image's coordinates. Every unit has the given hash
// id as its original image hash id, a copy of the tag and a hash id of its own ("<hash id>-<unit
// type in hex>", followed by "-<barcode index>" for the per-barcode units). Null for a null image
// or when memory runs out; an image of no known pixel format gives units without images.
ZEMBRIX_API intermediate_results::CIntermediateResult* ProduceBarcodeUnits(
    const basic_structures::CImageData* image, const kex::CDecodedBarcodesResult* decoded,
    const char* originalImageHashId, const basic_structures::CImageTag* tag);

// Live values of this library: candidate zones and deformation-resisted barcodes, copies included.
ZEMBRIX_API long LiveCandidateBarcodeZoneCount();
ZEMBRIX_API long LiveDeformationResistedBarcodeCount();

// The reference count of an item or result made by this library; -1 for any other.
ZEMBRIX_API int BarcodeReferenceCount(const kex::CBarcodeResultItem* item);
ZEMBRIX_API int BarcodeReferenceCount(const kex::CDecodedBarcodesResult* result);
// Live objects of this library: items (clones included), results and details.
ZEMBRIX_API long LiveBarcodeResultItemCount();
ZEMBRIX_API long LiveDecodedBarcodesResultCount();
ZEMBRIX_API long LiveBarcodeDetailsCount();

} // namespace standin
} // namespace zembrix
