// Stand-in entry points of the core library that the SDK's own interface hides: makers of units,
// elements and intermediate results, the units a capture produces, reference counts, live counts
// and injected error codes, so that the stand-in router and tests reach them. Not part of the SDK's
// interface.
#pragma once

#include <memory>
#include <mutex>

#include "ZembrixCore.h"

namespace zembrix {
namespace standin {

using intermediate_results::CIntermediateResult;
using intermediate_results::CIntermediateResultUnit;
using intermediate_results::CPredetectedRegionElement;
using intermediate_results::CRegionObjectElement;
using intermediate_results::IntermediateResultUnitType;

// A deep copy of an image and its tag, which frees its own bytes; an image without bytes gives one
// without bytes and of length 0. Throws std::bad_alloc when memory runs out.
ZEMBRIX_API std::unique_ptr<basic_structures::CImageData> CopyImage(const basic_structures::CImageData& image);

// The bytes of pixels of the images that a source has read ahead and keeps: neither deleted nor yet
// handed out of an adapter's buffer. A source reads its next image only while that image fits beside
// them, or when it keeps none. Safe to use from several threads.
class ZEMBRIX_API ImageBudget {
public:
    explicit ImageBudget(unsigned long long limit);
    ImageBudget(const ImageBudget&) = delete;
    ImageBudget& operator=(const ImageBudget&) = delete;

    // What a next image may take: anything while none is kept, else what is left.
    unsigned long long Available() const;

    class Counted;

private:
    friend class Counted;
    void Take(unsigned long long bytes);
    void Give(unsigned long long bytes);

    const unsigned long long limit;
    mutable std::mutex mutex;
    unsigned long long out = 0;
};

// The image, its bytes counted in the budget until it is deleted or settled; it shares the pixels
// of the image it wraps.
ZEMBRIX_API std::unique_ptr<basic_structures::CImageData> CountInBudget(
    std::unique_ptr<basic_structures::CImageData> image, std::shared_ptr<ImageBudget> budget);
// An adapter's buffer has handed the image out: an image counted in a budget leaves it (once, however
// long the image lives on); any other image is left alone.
ZEMBRIX_API void SettleImage(const basic_structures::CImageData* image);

// A new empty unit of one of the core's fifteen types, carrying one reference for the caller; null
// for any other value. Its image units hold no image; its matrices are the identity.
ZEMBRIX_API CIntermediateResultUnit* MakeUnit(IntermediateResultUnitType type);

// A new pre-detected region element carrying one reference for the caller; element type 0. It keeps
// copies of the texts (null: empty) and of the image (null: none), and a reference on `reference`.
ZEMBRIX_API CPredetectedRegionElement* MakePredetectedRegionElement(const basic_structures::CQuadrilateral& location,
                                                                    const char* modeName = "", int labelId = 0,
                                                                    const char* labelName = "",
                                                                    const basic_structures::CImageData* image = nullptr,
                                                                    const CRegionObjectElement* reference = nullptr);

// A new intermediate result holding a reference on each of the units, in order (null units are
// skipped). Freed with FreeIntermediateResult, which gives those references back.
ZEMBRIX_API CIntermediateResult* MakeIntermediateResult(CIntermediateResultUnit* const* units, int count);
ZEMBRIX_API void FreeIntermediateResult(CIntermediateResult* result);

// The units that the core's region pre-detection makes of a captured image, as one intermediate
// result (free it with FreeIntermediateResult), in this order:
//   colour image          the image (a copy of it, or the one shared)
//   scaled colour image   the image halved until its longer side is at most 1280 pixels
//   grayscale image       the luminance of the image: (4899 R + 9617 G + 1868 B + 8192) >> 14, the
//                         grey value itself for grayscale images, 255 for set bits of binary ones;
//                         a pixel with alpha laid over white, as a viewer shows it (its luminance
//                         times A / 255, plus 255 - A)
//   transformed grayscale the grayscale image (no transform is needed)
//   enhanced grayscale    the grayscale image stretched to the full range 0..255
//   binary image          the grayscale image thresholded by Otsu's method: IPF_BINARY, one bit
//                         per pixel, most significant first, rows padded to whole bytes, a set bit
//                         for a pixel above the threshold
//   texture detection     spacing 0, 0
//   texture-removed grayscale and binary images: the grayscale and the binary image
//   contours              the outer and inner borders of the dark regions of the binary image, with
//                         their hierarchy (next, previous, first child, parent); none when the
//                         binary image changes between dark and light more than 1,048,576 times
//                         along its rows and columns, which bounds the contours and their points
//   line segments         the straight runs of those contours at least 20 pixels long
//   short lines           those runs of 5 to 19 pixels
//   text zones            none
//   text-removed binary image: the binary image
//   predetected regions   one region covering the image, mode "General"
// Every unit has the given hash id as its original image hash id, a copy of the tag, a hash id of
// its own ("<hash id>-<unit type in hex>"), and matrices between its image and the original one
// (the identity but for the scaled image). Null for a null image or one of no known pixel format,
// or when memory runs out.
ZEMBRIX_API CIntermediateResult* ProduceCoreUnits(const basic_structures::CImageData* image,
                                                  const char* originalImageHashId,
                                                  const basic_structures::CImageTag* tag);
// The same, made of an image that the colour image unit shares, with only the units of `unitTypes`
// among the image units, the contours and the lines (the others always): a capture makes only what
// its receivers observe. The large buffers are made one after the other, each freed when the next
// no longer needs it, and the scaled image is the image itself when it needs no scaling.
ZEMBRIX_API CIntermediateResult* ProduceCoreUnits(std::shared_ptr<const basic_structures::CImageData> image,
                                                  const char* originalImageHashId,
                                                  const basic_structures::CImageTag* tag,
                                                  unsigned long long unitTypes);

// The reference count of a unit or element made by this library; -1 for any other.
ZEMBRIX_API int ReferenceCount(const CIntermediateResultUnit* unit);
ZEMBRIX_API int ReferenceCount(const CRegionObjectElement* element);
// Live units (clones included) and elements of this library.
ZEMBRIX_API long LiveUnitCount();
ZEMBRIX_API long LiveRegionElementCount();
// Live values that the list and contours units keep: one a line, zone or barcode zone, one a set of
// contours.
ZEMBRIX_API long LiveUnitValueCount();

// From now on every operation of the unit or element that answers an error code answers `code`
// instead of doing its work (0 restores normal work); the getters that answer a code included.
ZEMBRIX_API void InjectErrorCode(CIntermediateResultUnit* unit, int code);
ZEMBRIX_API void InjectErrorCode(CRegionObjectElement* element, int code);

} // namespace standin
} // namespace zembrix
