#include <cstring>

#include "StandInProbe.h"
#include "ZembrixCoreStandIn.h"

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

namespace standin {

std::unique_ptr<basic_structures::CImageData> CopyImage(const basic_structures::CImageData& image) {
    const unsigned long length = image.GetBytes() != nullptr ? image.GetBytesLength() : 0;
    std::unique_ptr<unsigned char[]> bytes(length > 0 ? new unsigned char[length] : nullptr);
    if (length > 0) std::memcpy(bytes.get(), image.GetBytes(), length);
    auto copy = std::make_unique<basic_structures::CImageData>(
        length, bytes.get(), [](const unsigned char* held) { delete[] held; }, image.GetWidth(), image.GetHeight(),
        image.GetStride(), image.GetImagePixelFormat(), image.GetOrientation(), image.GetImageTag());
    bytes.release();
    return copy;
}

} // namespace standin
} // namespace zembrix
