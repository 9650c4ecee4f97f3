// Where the tasks of a template meet a capture. The capture decodes each image, makes the result
// for it and then hands both here; a task adds its items to the result and answers the typed part
// of a result made of its items.
#pragma once

#include <chrono>

#include "CaptureIntermediate.h"
#include "RouterSettings.h"
#include "ZembrixOrvantaRouterResult.h"

namespace zembrix {
namespace pul {
namespace capture {

// Runs the template's tasks on one image and adds what they find to `result`, which holds one
// reference on each item it is given (AddItem), so a task gives its own reference back after
// adding. Called once per image of a capture that got that far, after the original-image item (if
// the template asks for it) and never for a capture that failed. The image is borrowed for the
// call; it carries the tag that the result reports.
//
// Every template reads barcodes: one barcode item per barcode that the barcode library's reader
// finds in the template's region of interest, of the template's formats, that passes its filters.
// `values` are those of `settings`. False, adding nothing, when the tasks end after `deadline`.
// The observer, when given, receives the barcode reading's intermediate results before the items
// are added, named after `settings`.
bool AddTaskResults(const basic_structures::CImageData& image, const settings::Template& settings,
                    const settings::Values& values, std::chrono::steady_clock::time_point deadline,
                    CCapturedResult& result, IntermediateResultObserver* observer);

// The decoded-barcodes part of `result`: a new object carrying one reference for the caller, or
// null when the result holds no barcode item. It holds the result's barcode items, in order, with
// the result's hash id and tag.
kex::CDecodedBarcodesResult* MakeDecodedBarcodesResult(const CCapturedResult& result);

} // namespace capture
} // namespace pul
} // namespace zembrix
