// Test hooks of the stand-in core: how many of its images and image tags are alive, so that
// tests can prove that nothing leaks and nothing goes early. Not part of the SDK's interface.
#pragma once

#include "ZembrixCommon.h"

namespace zembrix {
namespace standin {

// Every live CImageData, subclasses included.
ZEMBRIX_API long LiveImageCount();
// Every live CImageTag, subclasses included.
ZEMBRIX_API long LiveImageTagCount();

} // namespace standin
} // namespace zembrix
