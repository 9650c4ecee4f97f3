// The bytes that MuPDF's allocations in one context hold, and the most they may: a refused
// allocation is answered by MuPDF freeing what its store caches and, when that is not enough,
// with an error.
#pragma once

#include <cstddef>
#include <limits>

extern "C" {
#include <mupdf/fitz.h>
}

namespace zembrix {
namespace renderer {

struct Ledger {
    std::size_t used = 0;
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    bool refused = false;

    std::size_t Room() const { return used < limit ? limit - used : 0; }
};

// An allocator of MuPDF's whose every block passes `ledger`.
fz_alloc_context LedgerAllocator(Ledger& ledger);

} // namespace renderer
} // namespace zembrix
