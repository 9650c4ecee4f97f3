// Captures of the stand-in router: from encoded bytes (a file's or a caller's) and from images.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "CaptureIntermediate.h"
#include "RouterSettings.h"
#include "ZembrixOrvantaRouterResult.h"

namespace zembrix {
namespace pul {
namespace capture {

// A new result carrying only an error, one reference for the caller.
CCapturedResult* MakeErrorResult(int code, const std::string& message);

// One result per page of the encoded `bytes` (only the first page unless `allPages`), or a single
// result carrying the error when they cannot be read at all; each carries one reference for the
// caller. `filePath` (null for bytes of no file) goes into each page's tag. The observer, when
// given, receives each readable page's intermediate results during the call.
std::vector<CCapturedResult*> CaptureEncoded(const unsigned char* bytes, std::size_t length, const char* filePath,
                                             const settings::Template& settings, bool allPages,
                                             IntermediateResultObserver* observer = nullptr);

// The result of an image the caller lends for the call; the observer as above.
CCapturedResult* CaptureImage(const basic_structures::CImageData* image, const settings::Template& settings,
                              IntermediateResultObserver* observer = nullptr);
// The same of an image the caller shares: what the capture keeps of it shares it, uncopied.
CCapturedResult* CaptureImage(const std::shared_ptr<const basic_structures::CImageData>& image,
                              const settings::Template& settings, IntermediateResultObserver* observer = nullptr);

// Wraps the results, taking over their references.
CCapturedResultArray* MakeResultArray(std::vector<CCapturedResult*> results);

} // namespace capture
} // namespace pul
} // namespace zembrix
