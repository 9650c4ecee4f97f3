/*
 * Routes MuPDF's allocations through malloc while counting their bytes in a Ledger. Each block
 * starts with a header of kHeader bytes that holds the requested size, so free and realloc
 * subtract exactly what was added. Any allocation that would pass the ledger's limit returns null
 * and sets refused. LedgerAllocator bundles the three functions with the ledger as their user
 * pointer, so the ledger must outlive every block.
 */
#include "Ledger.h"

#include <cstdlib>

namespace zembrix {
namespace renderer {

namespace {

// Each block carries its size in a header that keeps malloc's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::size_t& SizeOf(void* block) { return *static_cast<std::size_t*>(block); }

void* LedgerAllocate(void* opaque, std::size_t size) {
    auto* ledger = static_cast<Ledger*>(opaque);
    // The second test keeps size + kHeader from wrapping around.
    if (size > ledger->Room() || size > std::numeric_limits<std::size_t>::max() - kHeader) {
        ledger->refused = true;
        return nullptr;
    }
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        // The process's own bound, as the operating system holds it.
        ledger->refused = true;
        return nullptr;
    }
    SizeOf(block) = size;
    ledger->used += size;
    return static_cast<unsigned char*>(block) + kHeader;
}

void LedgerFree(void* opaque, void* pointer) {
    // Freeing null does nothing, as with free.
    if (pointer == nullptr) return;
    void* block = static_cast<unsigned char*>(pointer) - kHeader;
    static_cast<Ledger*>(opaque)->used -= SizeOf(block);
    std::free(block);
}

void* LedgerReallocate(void* opaque, void* pointer, std::size_t size) {
    if (pointer == nullptr) return LedgerAllocate(opaque, size);
    if (size == 0) {
        LedgerFree(opaque, pointer);
        return nullptr;
    }
    auto* ledger = static_cast<Ledger*>(opaque);
    void* block = static_cast<unsigned char*>(pointer) - kHeader;
    const std::size_t old = SizeOf(block);
    // Only growth is checked against Room. With used 90 and limit 100, growing a block of 8 to 20
    // needs 12 more bytes, so it is refused and the block is left as it was.
    if ((size > old && size - old > ledger->Room()) || size > std::numeric_limits<std::size_t>::max() - kHeader) {
        ledger->refused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, size + kHeader);
    // When realloc fails, the original block and its count stay as they were.
    if (moved == nullptr) {
        ledger->refused = true;
        return nullptr;
    }
    SizeOf(moved) = size;
    ledger->used = ledger->used - old + size;
    return static_cast<unsigned char*>(moved) + kHeader;
}

} // namespace

fz_alloc_context LedgerAllocator(Ledger& ledger) {
    fz_alloc_context allocator;
    allocator.user = &ledger;
    allocator.malloc = &LedgerAllocate;
    allocator.realloc = &LedgerReallocate;
    allocator.free = &LedgerFree;
    return allocator;
}

} // namespace renderer
} // namespace zembrix
