// A device between MuPDF's interpreter and its drawing device that counts what each drawing
// operation costs and ends the rendering once a bound of the page is passed.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

#include "Ledger.h"

namespace zembrix {
namespace renderer {

// What ended a page's rendering before it was whole.
enum class Ending { None, Operations, Painted, ImagePixels, Memory };

// A page's rendering: what it has done, and what ended it.
struct Work {
    fz_cookie* cookie = nullptr;
    Ledger* ledger = nullptr;
    // The page in pixels: what is painted beyond it costs nothing.
    fz_rect page = fz_empty_rect;
    std::uint64_t operations = 0;
    double painted = 0;
    std::uint64_t imagePixels = 0;
    Ending ending = Ending::None;
};

// The error a rendering ends with when the meter ends it.
constexpr const char* kEndedMessage = "rendering ended";

// What the page passed, after "Failed to read page N of the PDF document: "; `renderBytes` is
// what its rendering may hold.
std::string EndingText(Ending ending, std::uint64_t renderBytes);

// A device that hands each operation on to `target` once it is paid for in `work`.
fz_device* NewMeter(fz_context* ctx, fz_device* target, Work* work);

} // namespace renderer
} // namespace zembrix
