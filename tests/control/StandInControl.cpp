#include "StandInControl.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include "ZembrixCoreRetainable.h"

namespace zembrix_test_control {

namespace {

using zembrix::basic_structures::CapturedResultItemType;
using zembrix::basic_structures::CCloneableImpl;
using zembrix::basic_structures::CRIT_ORIGINAL_IMAGE;
using zembrix::basic_structures::ImagePixelFormat;

// The number of items alive now, moved only by LiveItem.
std::atomic<long> liveItems{0};
// The number of image buffers that MakeImage made and the images have not yet freed.
std::atomic<long> liveBuffers{0};

// Counts the object it is a member of.
struct LiveItem {
    LiveItem() noexcept { ++liveItems; }
    // The copy constructor counts too, so copying an owner, as cloning does, adds one more live
    // item.
    LiveItem(const LiveItem&) noexcept { ++liveItems; }
    LiveItem& operator=(const LiveItem&) = delete;
    ~LiveItem() { --liveItems; }
};

// The deleter MakeImage gives to CImageData. It frees the buffer and lowers the count that
// MakeImage raised.
void FreeCountedBuffer(const unsigned char* bytes) {
    delete[] bytes;
    --liveBuffers;
}

// Returns the pointer that Retain gives, so the item holds its own reference. const is cast away
// because Retain is not const.
CCapturedResultItem* RetainReference(const CCapturedResultItem* reference) {
    return reference != nullptr ? const_cast<CCapturedResultItem*>(reference)->Retain() : nullptr;
}

class StandInItem final : public CCloneableImpl<CCapturedResultItem, StandInItem> {
public:
    StandInItem(int type, const CCapturedResultItem* reference, const char* targetROIDefName, const char* taskName)
        : type(type), reference(RetainReference(reference)), targetROIDefName(targetROIDefName),
          taskName(taskName) {}
    // A copy retains the same reference item again, so the original and each clone release it
    // once.
    StandInItem(const StandInItem& other)
        : CCloneableImpl(other), type(other.type), reference(RetainReference(other.reference)),
          targetROIDefName(other.targetROIDefName), taskName(other.taskName) {}
    ~StandInItem() override {
        if (reference != nullptr) reference->Release();
    }

    CapturedResultItemType GetType() const override { return static_cast<CapturedResultItemType>(type); }
    const CCapturedResultItem* GetReferenceItem() const override { return reference; }
    const char* GetTargetROIDefName() const override { return targetROIDefName.c_str(); }
    const char* GetTaskName() const override { return taskName.c_str(); }

private:
    LiveItem live;
    int type;
    CCapturedResultItem* reference;
    std::string targetROIDefName;
    std::string taskName;
};

// Deep copy into a new counted buffer with the same size, stride, format and orientation, passing
// on the same tag pointer. Null in gives null out.
CImageData* CopyImage(const CImageData* image) {
    if (image == nullptr) return nullptr;
    std::vector<unsigned char> bytes(image->GetBytes(), image->GetBytes() + image->GetBytesLength());
    return MakeImage(bytes, image->GetWidth(), image->GetHeight(), image->GetStride(), image->GetImagePixelFormat(),
                     image->GetOrientation(), image->GetImageTag());
}

class StandInOriginalImageItem final : public CCloneableImpl<COriginalImageResultItem, StandInOriginalImageItem> {
public:
    explicit StandInOriginalImageItem(CImageData* image) : image(image) {}
    // The clone gets its own image, so each item frees only its own.
    StandInOriginalImageItem(const StandInOriginalImageItem& other)
        : CCloneableImpl(other), image(CopyImage(other.image.get())) {}

    CapturedResultItemType GetType() const override { return CRIT_ORIGINAL_IMAGE; }
    const CCapturedResultItem* GetReferenceItem() const override { return nullptr; }
    const char* GetTargetROIDefName() const override { return ""; }
    const char* GetTaskName() const override { return ""; }
    const CImageData* GetImageData() const override { return image.get(); }

private:
    LiveItem live;
    std::unique_ptr<CImageData> image;
};

class StandInResult final : public CCapturedResultBase {
public:
    StandInResult(const char* hashId, int errorCode, const char* errorString, const double* values, CImageTag* tag)
        : hashId(hashId), errorCode(errorCode), errorString(errorString), tag(tag) {
        // A null values pointer gives the 3x3 identity, written row by row.
        static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(matrix, values != nullptr ? values : kIdentity, sizeof(matrix));
    }
    ~StandInResult() override = default;

    const char* GetOriginalImageHashId() const override { return hashId.c_str(); }
    const CImageTag* GetOriginalImageTag() const override { return tag.get(); }
    void GetRotationTransformMatrix(double values[9]) const override { std::memcpy(values, matrix, sizeof(matrix)); }
    int GetErrorCode() const override { return errorCode; }
    const char* GetErrorString() const override { return errorString.c_str(); }

private:
    std::string hashId;
    int errorCode;
    std::string errorString;
    double matrix[9];
    std::unique_ptr<CImageTag> tag;
};

} // namespace

CCapturedResultItem* MakeItem(int type, const CCapturedResultItem* reference, const char* targetROIDefName,
                              const char* taskName) {
    return new StandInItem(type, reference, targetROIDefName, taskName);
}

COriginalImageResultItem* MakeOriginalImageItem(CImageData* image) { return new StandInOriginalImageItem(image); }

// Only these two classes have a count to report. Any other item, null included, gives -1.
int ReferenceCount(const CCapturedResultItem* item) {
    if (const auto* plain = dynamic_cast<const StandInItem*>(item)) return plain->GetReferenceCount();
    if (const auto* original = dynamic_cast<const StandInOriginalImageItem*>(item)) {
        return original->GetReferenceCount();
    }
    return -1;
}

long LiveItems() { return liveItems.load(); }

CImageData* MakeImage(const std::vector<unsigned char>& bytes, int width, int height, int stride, int format,
                      int orientation, const CImageTag* tag) {
    // buffer guards the copy until CImageData is built. It is released and counted only after
    // construction, so if the constructor throws, the buffer is freed and never counted.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes.size()]);
    if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
    auto* image = new CImageData(static_cast<unsigned long>(bytes.size()), buffer.get(), &FreeCountedBuffer, width,
                                 height, stride, static_cast<ImagePixelFormat>(format), orientation, tag);
    buffer.release();
    ++liveBuffers;
    return image;
}

long LiveBuffers() { return liveBuffers.load(); }

CCapturedResultBase* MakeResult(const char* hashId, int errorCode, const char* errorString, const double* matrix,
                                CImageTag* tag) {
    return new StandInResult(hashId, errorCode, errorString, matrix, tag);
}

// Deletes through StandInResult, so only results from MakeResult may be passed here.
void FreeResult(CCapturedResultBase* result) { delete static_cast<StandInResult*>(result); }

} // namespace zembrix_test_control
