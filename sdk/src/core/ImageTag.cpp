/*
 * Image tags carry an image id and a capture distance mode, and the file and video frame kinds add
 * their own details. Each derived tag owns deep copies of its path text or crop rectangle, so a
 * tag and its clones free storage independently. Clone goes through the copy constructors. Every
 * base constructor and the destructor adjust a live-tag counter.
 */
#include <cstring>
#include <new>

#include "StandInProbe.h"
#include "ZembrixCore.h"

namespace zembrix {
namespace basic_structures {

namespace {

// A null text stays null. The terminator is copied too: "a.png" takes 6 bytes. The caller owns the
// copy, which the tag frees with delete[].
char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

// Derived tags run this or the copy constructor, so each tag of any kind counts once.
CImageTag::CImageTag() { ++standin::liveImageTags; }

// The copy counts as one more live tag.
CImageTag::CImageTag(const CImageTag& other)
    : imageId(other.imageId), captureDistanceMode(other.captureDistanceMode) {
    ++standin::liveImageTags;
}

CImageTag::~CImageTag() { --standin::liveImageTags; }

int CImageTag::GetImageId() const { return imageId; }
void CImageTag::SetImageId(int id) { imageId = id; }
ImageCaptureDistanceMode CImageTag::GetImageCaptureDistanceMode() const { return captureDistanceMode; }
void CImageTag::SetImageCaptureDistanceMode(ImageCaptureDistanceMode mode) { captureDistanceMode = mode; }

// The path is copied, so the caller may free its own string after construction.
CFileImageTag::CFileImageTag(const char* path, int pageNumber, int totalPages)
    : filePath(CopyText(path)), pageNumber(pageNumber), totalPages(totalPages) {}

CFileImageTag::CFileImageTag(const CFileImageTag& other)
    : CImageTag(other), filePath(CopyText(other.filePath)), pageNumber(other.pageNumber),
      totalPages(other.totalPages) {}

CFileImageTag::~CFileImageTag() { delete[] filePath; }

ImageTagType CFileImageTag::GetType() const { return ITT_FILE_IMAGE; }
// A deep copy that the caller owns and must delete.
CImageTag* CFileImageTag::Clone() const { return new CFileImageTag(*this); }
const char* CFileImageTag::GetFilePath() const { return filePath; }
int CFileImageTag::GetPageNumber() const { return pageNumber; }
int CFileImageTag::GetTotalPages() const { return totalPages; }

// The crop region is copied when given and stays null otherwise.
CVideoFrameTag::CVideoFrameTag(VideoFrameQuality quality, bool isCropped, const CRect* region, int originalWidth,
                               int originalHeight, unsigned int)
    : quality(quality),
      isCropped(isCropped),
      cropRegion(region != nullptr ? new CRect(*region) : nullptr),
      originalWidth(originalWidth),
      originalHeight(originalHeight) {}

CVideoFrameTag::CVideoFrameTag(const CVideoFrameTag& other)
    : CImageTag(other),
      quality(other.quality),
      isCropped(other.isCropped),
      cropRegion(other.cropRegion != nullptr ? new CRect(*other.cropRegion) : nullptr),
      originalWidth(other.originalWidth),
      originalHeight(other.originalHeight) {}

// Deleting a null region does nothing, so tags made without a region are fine.
CVideoFrameTag::~CVideoFrameTag() { delete cropRegion; }

ImageTagType CVideoFrameTag::GetType() const { return ITT_VIDEO_FRAME; }
CImageTag* CVideoFrameTag::Clone() const { return new CVideoFrameTag(*this); }
VideoFrameQuality CVideoFrameTag::GetVideoFrameQuality() const { return quality; }
bool CVideoFrameTag::IsCropped() const { return isCropped; }
const CRect* CVideoFrameTag::GetCropRegion() const { return cropRegion; }
int CVideoFrameTag::GetOriginalWidth() const { return originalWidth; }
int CVideoFrameTag::GetOriginalHeight() const { return originalHeight; }

} // namespace basic_structures
} // namespace zembrix
