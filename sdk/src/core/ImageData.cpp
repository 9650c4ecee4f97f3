#include "StandInProbe.h"
#include "ZembrixCore.h"

namespace zembrix {
namespace basic_structures {

CImageData::CImageData() { ++standin::liveImages; }

CImageData::CImageData(unsigned long bytesLength, const unsigned char* bytes, BytesDeleter deleter, int width,
                       int height, int stride, ImagePixelFormat format, int orientation, const CImageTag* tag)
    : bytesLength(bytesLength),
      bytes(bytes),
      width(width),
      height(height),
      stride(stride),
      format(format),
      orientation(orientation),
      tag(tag != nullptr ? tag->Clone() : nullptr),
      deleter(deleter) {
    ++standin::liveImages;
}

CImageData::~CImageData() {
    if (deleter != nullptr && bytes != nullptr) deleter(bytes);
    delete tag;
    --standin::liveImages;
}

const unsigned char* CImageData::GetBytes() const { return bytes; }
unsigned long CImageData::GetBytesLength() const { return bytesLength; }
int CImageData::GetWidth() const { return width; }
int CImageData::GetHeight() const { return height; }
int CImageData::GetStride() const { return stride; }
ImagePixelFormat CImageData::GetImagePixelFormat() const { return format; }
int CImageData::GetOrientation() const { return orientation; }
const CImageTag* CImageData::GetImageTag() const { return tag; }

void CImageData::SetImageTag(const CImageTag* newTag) {
    CImageTag* copy = newTag != nullptr ? newTag->Clone() : nullptr;
    delete tag;
    tag = copy;
}

} // namespace basic_structures
} // namespace zembrix
