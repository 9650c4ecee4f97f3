// Images and image tags of the core library.
#pragma once

#include "ZembrixCommon.h"

namespace zembrix {
namespace basic_structures {

class CRect;

// Values that cross from Java as plain ints, so every int is a valid value.
enum ImagePixelFormat : int {
    IPF_BINARY = 0,
    IPF_BINARYINVERTED = 1,
    IPF_GRAYSCALED = 2,
    IPF_NV21 = 3,
    IPF_RGB_565 = 4,
    IPF_RGB_555 = 5,
    IPF_RGB_888 = 6,
    IPF_ARGB_8888 = 7,
};

enum ImageTagType : int {
    ITT_FILE_IMAGE = 0,
    ITT_VIDEO_FRAME = 1,
};

enum ImageCaptureDistanceMode : int {
    ICDM_NEAR = 0,
    ICDM_FAR = 1,
};

enum VideoFrameQuality : int {
    VFQ_HIGH = 0,
    VFQ_LOW = 1,
    VFQ_UNKNOWN = 2,
};

// Where an image came from. Copies are made with Clone and belong to the caller.
class ZEMBRIX_API CImageTag {
public:
    CImageTag();
    virtual ~CImageTag();
    CImageTag& operator=(const CImageTag&) = delete;

    virtual ImageTagType GetType() const = 0;
    virtual CImageTag* Clone() const = 0;

    int GetImageId() const;
    void SetImageId(int imageId);
    ImageCaptureDistanceMode GetImageCaptureDistanceMode() const;
    void SetImageCaptureDistanceMode(ImageCaptureDistanceMode mode);

protected:
    CImageTag(const CImageTag& other);

private:
    int imageId = 0;
    ImageCaptureDistanceMode captureDistanceMode = ICDM_NEAR;
};

// An image read from a file, or from one page of it. The tag keeps its own copy of the path.
class ZEMBRIX_API CFileImageTag : public CImageTag {
public:
    CFileImageTag(const char* filePath, int pageNumber, int totalPages);
    ~CFileImageTag() override;

    ImageTagType GetType() const override;
    CImageTag* Clone() const override;

    // Null when the tag was made without a path.
    const char* GetFilePath() const;
    int GetPageNumber() const;
    int GetTotalPages() const;

protected:
    CFileImageTag(const CFileImageTag& other);

private:
    char* filePath = nullptr;
    int pageNumber = 0;
    int totalPages = 0;
};

// An image taken from a video frame. The tag keeps its own copy of the crop region, if any.
class ZEMBRIX_API CVideoFrameTag : public CImageTag {
public:
    // The last argument is reserved and ignored.
    CVideoFrameTag(VideoFrameQuality quality, bool isCropped, const CRect* cropRegion, int originalWidth,
                   int originalHeight, unsigned int reserved = 0);
    ~CVideoFrameTag() override;

    ImageTagType GetType() const override;
    CImageTag* Clone() const override;

    VideoFrameQuality GetVideoFrameQuality() const;
    bool IsCropped() const;
    // Null when the tag has no crop region.
    const CRect* GetCropRegion() const;
    int GetOriginalWidth() const;
    int GetOriginalHeight() const;

protected:
    CVideoFrameTag(const CVideoFrameTag& other);

private:
    VideoFrameQuality quality = VFQ_UNKNOWN;
    bool isCropped = false;
    CRect* cropRegion = nullptr;
    int originalWidth = 0;
    int originalHeight = 0;
};

// An image. It owns its bytes, which it frees through the given deleter when it goes, and its
// own copy of the tag. Deleted through its virtual destructor.
class ZEMBRIX_API CImageData {
public:
    using BytesDeleter = void (*)(const unsigned char* bytes);

    // No bytes, zero sizes, no tag.
    CImageData();
    CImageData(unsigned long bytesLength, const unsigned char* bytes, BytesDeleter deleter, int width, int height,
               int stride, ImagePixelFormat format, int orientation = 0, const CImageTag* tag = nullptr);
    virtual ~CImageData();
    CImageData(const CImageData&) = delete;
    CImageData& operator=(const CImageData&) = delete;

    const unsigned char* GetBytes() const;
    unsigned long GetBytesLength() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetStride() const;
    ImagePixelFormat GetImagePixelFormat() const;
    int GetOrientation() const;
    // Null when the image has no tag.
    const CImageTag* GetImageTag() const;
    // Replaces the tag with a copy of `tag`; null removes it.
    void SetImageTag(const CImageTag* tag);

protected:
    unsigned long bytesLength = 0;
    const unsigned char* bytes = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    ImagePixelFormat format = IPF_BINARY;
    int orientation = 0;
    CImageTag* tag = nullptr;
    BytesDeleter deleter = nullptr;
};

} // namespace basic_structures
} // namespace zembrix
