// Image sources of the core library: the adapter through which a router fetches images, with its
// image buffer, and the listener that an adapter reports its errors to.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "ZembrixCommon.h"
#include "ZembrixCoreImage.h"

namespace zembrix {
namespace basic_structures {

// What AddImageToBuffer does when the buffer holds its maximum count already.
enum BufferOverflowProtectionMode : int {
    // Waits until the buffer has room (a router takes an image, the buffer is cleared or its
    // maximum raised).
    BOPM_BLOCK = 0,
    // Drops the oldest image to make room.
    BOPM_UPDATE = 1,
};

// Which colour channels a router uses of the images it fetches. Kept for the router; the
// buffer itself does not change images.
enum ColourChannelUsageType : int {
    CCUT_AUTO = 0,
    CCUT_FULL_CHANNEL = 1,
    CCUT_Y_CHANNEL_ONLY = 2,
    CCUT_RGB_R_CHANNEL_ONLY = 3,
    CCUT_RGB_G_CHANNEL_ONLY = 4,
    CCUT_RGB_B_CHANNEL_ONLY = 5,
};

// Told about the errors of an image source. The adapter only borrows it: whoever sets it keeps it
// alive until it is replaced. It is never deleted through this interface.
class ZEMBRIX_API CImageSourceErrorListener {
public:
    virtual void OnErrorReceived(int errorCode, const char* errorMessage) = 0;

protected:
    ~CImageSourceErrorListener() = default;
};

class CImageSourceAdapter;

} // namespace basic_structures

namespace standin {

// Reports an error to the adapter's error listener, if it has one. How the stand-in router tells an
// adapter about an image it could not read; not part of the SDK's interface.
ZEMBRIX_API void ReportImageSourceError(basic_structures::CImageSourceAdapter* adapter, int errorCode,
                                        const char* errorMessage);

// Adds an image to the adapter's buffer, which then owns it, unless the buffer is full in BOPM_BLOCK
// mode: false then, and the caller keeps the image. How the stand-in's proactive adapters hand over
// what they fetch without waiting where a stop could not reach them; not part of the SDK's interface.
ZEMBRIX_API bool TryAddImageToBuffer(basic_structures::CImageSourceAdapter* adapter,
                                     basic_structures::CImageData* image);

// A count of rings that a waiter sleeps on until it changes: an adapter's buffer rings it for every
// image added, so that a router whose source has no image yet waits for one instead of asking the
// source again and again. Safe to use from several threads.
class ZEMBRIX_API Doorbell {
public:
    // Raises the count and wakes every waiter.
    void Ring();
    unsigned long long Rings() const;
    // Returns once the count differs from `seen`, or after `longest`.
    void WaitPast(unsigned long long seen, std::chrono::milliseconds longest) const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable rung;
    unsigned long long rings = 0;
};

// From now on the adapter rings the doorbell whenever an image enters its buffer, for as long as
// the doorbell lives: the adapter holds it weakly. Giving the same doorbell again changes nothing.
// Never throws: one that cannot be held for want of memory is not rung.
ZEMBRIX_API void RingOnImageAdded(basic_structures::CImageSourceAdapter* adapter,
                                  const std::shared_ptr<Doorbell>& doorbell);

// Live image source adapters, subclasses included.
ZEMBRIX_API long LiveImageSourceAdapterCount();

} // namespace standin

namespace basic_structures {

// A source of images for a router, which calls its virtual functions on its own threads. The base
// class keeps a buffer of images: GetImage hands out the buffered images in the order they were
// added (or the one chosen by SetNextImageToReturn first). Every member is safe to call from
// several threads.
class ZEMBRIX_API CImageSourceAdapter {
public:
    CImageSourceAdapter();
    virtual ~CImageSourceAdapter();
    CImageSourceAdapter(const CImageSourceAdapter&) = delete;
    CImageSourceAdapter& operator=(const CImageSourceAdapter&) = delete;

    // Whether more images are coming, besides those in the buffer.
    virtual bool HasNextImageToFetch() const = 0;
    virtual void StartFetching();
    virtual void StopFetching();
    // The next image of the buffer, which the caller then owns (delete through its virtual
    // destructor); null when the buffer is empty.
    virtual CImageData* GetImage();

    // Adds an image: a copy of it, or, when `copyImage` is false, the image itself, which the
    // buffer then owns. A null image is ignored.
    void AddImageToBuffer(const CImageData* image, bool copyImage = true);
    // Counts below 1 are taken as 1. A lower maximum drops the oldest images over it.
    void SetMaxImageCount(int count);
    int GetMaxImageCount() const;
    void SetBufferOverflowProtectionMode(BufferOverflowProtectionMode mode);
    BufferOverflowProtectionMode GetBufferOverflowProtectionMode() const;
    // Whether the buffer holds an image whose tag has this image id.
    bool HasImage(int imageId) const;
    // Makes the image of this id the next that GetImage returns: a copy of it when
    // `keepInBuffer`, otherwise the image itself. False when the buffer holds no such image.
    bool SetNextImageToReturn(int imageId, bool keepInBuffer = true);
    int GetImageCount() const;
    bool IsBufferEmpty() const;
    void ClearBuffer();
    void SetColourChannelUsageType(ColourChannelUsageType type);
    ColourChannelUsageType GetColourChannelUsageType() const;
    // Null removes the listener. Once this returns, the listener that was replaced is no longer
    // called, except by a call already running on the calling thread.
    void SetErrorListener(CImageSourceErrorListener* listener);
    // Whether StartFetching ran more recently than StopFetching.
    bool IsFetching() const;

private:
    friend void standin::ReportImageSourceError(CImageSourceAdapter*, int, const char*);
    friend bool standin::TryAddImageToBuffer(CImageSourceAdapter*, basic_structures::CImageData*);
    friend void standin::RingOnImageAdded(CImageSourceAdapter*, const std::shared_ptr<standin::Doorbell>&);
    class Buffer;
    Buffer* buffer;
};

} // namespace basic_structures
} // namespace zembrix
