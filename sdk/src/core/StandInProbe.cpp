/*
 * Keeps atomic counts of live images, image tags and caller buffers that can be read back;
 * AllocateCallerBytes counts each buffer it allocates, and FreeBytes uncounts it when freed, so
 * the two must pair.
 */
#include "StandInProbe.h"

#include <cstdlib>

#include "ZembrixCore.h"
#include "ZembrixStandInProbe.h"

namespace zembrix {
namespace standin {

std::atomic<long> liveImages{0};
std::atomic<long> liveImageTags{0};

namespace {
std::atomic<long> liveCallerBuffers{0};
} // namespace

long LiveImageCount() { return liveImages.load(); }
long LiveImageTagCount() { return liveImageTags.load(); }

void* AllocateCallerBytes(std::size_t size) {
    // A zero size asks for one byte, so success always yields a non-null pointer that gets
    // counted.
    void* bytes = std::malloc(size > 0 ? size : 1);
    if (bytes != nullptr) ++liveCallerBuffers;
    return bytes;
}

long LiveCallerBufferCount() { return liveCallerBuffers.load(); }

} // namespace standin

namespace basic_structures {

void CCoreModule::FreeBytes(void* bytes) {
    // Null returns before the decrement, so freeing null leaves the count unchanged.
    if (bytes == nullptr) return;
    std::free(bytes);
    --standin::liveCallerBuffers;
}

} // namespace basic_structures
} // namespace zembrix
