// Test hooks of the stand-in core: how many of its images and image tags are alive, so that
// tests can prove that nothing leaks and nothing goes early. Not part of the SDK's interface.
#pragma once

#include <cstddef>

#include "ZembrixCommon.h"

namespace zembrix {
namespace standin {

// Every live CImageData, subclasses included.
ZEMBRIX_API long LiveImageCount();
// Every live CImageTag, subclasses included.
ZEMBRIX_API long LiveImageTagCount();

// A buffer for an SDK call to hand to its caller, who frees it with CCoreModule::FreeBytes; null
// when memory runs out. The stand-in's libraries all allocate such buffers here.
ZEMBRIX_API void* AllocateCallerBytes(std::size_t size);
// Buffers allocated above and not yet freed.
ZEMBRIX_API long LiveCallerBufferCount();

} // namespace standin
} // namespace zembrix
