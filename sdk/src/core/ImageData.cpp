/*
 * Implements image data that frees its pixels through an optional deleter and owns a cloned tag,
 * counting live instances in standin::liveImages, plus helpers for deep copies and a byte budget.
 * CountInBudget wraps an image in ImageBudget::Counted, which charges its byte length to a shared
 * budget when built and gives it back once, when SettleImage is called on it or when it is
 * destroyed, whichever comes first.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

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
    // A null deleter means the bytes are freed elsewhere, as in Counted, whose wrapped image frees
    // them.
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
    // Cloned before the old tag is deleted, so passing the image's own tag still works.
    CImageTag* copy = newTag != nullptr ? newTag->Clone() : nullptr;
    delete tag;
    tag = copy;
}

} // namespace basic_structures

namespace standin {

std::unique_ptr<basic_structures::CImageData> CopyImage(const basic_structures::CImageData& image) {
    const unsigned long length = image.GetBytes() != nullptr ? image.GetBytesLength() : 0;
    // Holds the new bytes until the image is built: if make_unique throws they are freed here, and
    // once it succeeds release leaves them to the image's deleter.
    std::unique_ptr<unsigned char[]> bytes(length > 0 ? new unsigned char[length] : nullptr);
    if (length > 0) std::memcpy(bytes.get(), image.GetBytes(), length);
    auto copy = std::make_unique<basic_structures::CImageData>(
        length, bytes.get(), [](const unsigned char* held) { delete[] held; }, image.GetWidth(), image.GetHeight(),
        image.GetStride(), image.GetImagePixelFormat(), image.GetOrientation(), image.GetImageTag());
    bytes.release();
    return copy;
}

ImageBudget::ImageBudget(unsigned long long limit) : limit(limit) {}

unsigned long long ImageBudget::Available() const {
    std::lock_guard<std::mutex> lock(mutex);
    // With nothing out the budget reports no limit, so a first image of any size fits; otherwise,
    // for a limit of 100, 30 out gives 70 and 120 out gives 0.
    if (out == 0) return std::numeric_limits<unsigned long long>::max();
    return out < limit ? limit - out : 0;
}

void ImageBudget::Take(unsigned long long bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    out += bytes;
}

void ImageBudget::Give(unsigned long long bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    // Clamped, so giving back more than is out leaves zero rather than wrapping around.
    out -= std::min(out, bytes);
}

// Wraps an image, sharing its pixels, and keeps its bytes in the budget until it is settled.
class ImageBudget::Counted final : public basic_structures::CImageData {
public:
    // The base initializers read wrapped before the member image takes it, since the base, then
    // budget, then image are initialized in that order.
    Counted(std::unique_ptr<CImageData> wrapped, std::shared_ptr<ImageBudget> counting)
        : CImageData(wrapped->GetBytesLength(), wrapped->GetBytes(), nullptr, wrapped->GetWidth(),
                     wrapped->GetHeight(), wrapped->GetStride(), wrapped->GetImagePixelFormat(),
                     wrapped->GetOrientation(), wrapped->GetImageTag()),
          budget(std::move(counting)), image(std::move(wrapped)) {
        budget->Take(image->GetBytesLength());
    }
    ~Counted() override {
        const unsigned long long bytes = image->GetBytesLength();
        // The wrapped image frees its bytes before the budget hears they are returned.
        image.reset();
        Settle(bytes);
    }

    void Settle() { Settle(image->GetBytesLength()); }

private:
    void Settle(unsigned long long bytes) {
        // The exchange makes the give-back happen once, whether SettleImage or the destructor
        // comes first.
        if (!settled.exchange(true)) budget->Give(bytes);
    }

    std::shared_ptr<ImageBudget> budget;
    std::unique_ptr<CImageData> image;
    std::atomic<bool> settled{false};
};

std::unique_ptr<basic_structures::CImageData> CountInBudget(std::unique_ptr<basic_structures::CImageData> image,
                                                            std::shared_ptr<ImageBudget> budget) {
    // Either one missing leaves the image unwrapped and uncounted.
    if (image == nullptr || budget == nullptr) return image;
    return std::make_unique<ImageBudget::Counted>(std::move(image), std::move(budget));
}

void SettleImage(const basic_structures::CImageData* image) {
    auto* counted = dynamic_cast<const ImageBudget::Counted*>(image);
    if (counted != nullptr) const_cast<ImageBudget::Counted*>(counted)->Settle();
}

} // namespace standin
} // namespace zembrix
