// The core's own image classes, its reference registries and the converters behind the core
// function table's image, tag and item entries.
#pragma once

#include <jni.h>

#include <functional>

#include "HYX_JNIShares.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "JNIRegistry.h"
#include "ZembrixCore.h"
#include "ZembrixCoreImage.h"
#include "ZembrixCoreIntermediateResult.h"
#include "ZembrixCoreResult.h"

namespace zembrix_hyx_jni {

using zembrix::basic_structures::CFileImageTag;
using zembrix::basic_structures::CVideoFrameTag;

// The references Java holds on the core's counted SDK objects; NativeLoader.nativeModuleRelease
// gives back whatever is still counted.
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<CCapturedResultItem>>
    g_capturedResultItemManager;
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<CRegionObjectElement>>
    g_regionObjectElementManager;
extern zembrix_jni::NeverDestroyed<zembrix_jni::RetainablesManager<CIntermediateResultUnit>>
    g_intermediateResultUnitManager;

// The Java twin of a tag that came from Java, shared by the tag and all its clones, so that the
// same Java class and values come back when the tag returns to Java.
class JNIImageTagData {
public:
    struct JNIData {
        jclass clazz = nullptr;
        // A global reference to the twin.
        jobject jthis = nullptr;
        std::function<void(jclass, jobject)> releaser;

        JNIData(jclass clazz, jobject jthis, std::function<void(jclass, jobject)> releaser) noexcept
            : clazz(clazz), jthis(jthis), releaser(std::move(releaser)) {}
        JNIData(const JNIData&) = delete;
        JNIData& operator=(const JNIData&) = delete;
        // A releaser that throws ends the process.
        ~JNIData() {
            if (releaser) releaser(clazz, jthis);
        }
    };

    JNIImageTagData() noexcept = default;
    virtual ~JNIImageTagData() = default;

    // Stores the three values only while no data is set; false (storing nothing) otherwise.
    bool SetData(jclass clazz, jobject jthis, std::function<void(jclass, jobject)> releaser);
    // The twin, or null.
    jobject GetJThis() const noexcept;

protected:
    JNIImageTagData(const JNIImageTagData&) noexcept = default;
    JNIImageTagData& operator=(const JNIImageTagData&) = delete;

    zembrix_jni::SharedPtr<JNIData> data;
};

class FileImageTagForJNI : public CFileImageTag, public JNIImageTagData {
public:
    FileImageTagForJNI(const char* filePath, int pageNumber, int totalPages)
        : CFileImageTag(filePath, pageNumber, totalPages) {}
    // A new tag of the same values that shares the Java twin; the caller owns it.
    CImageTag* Clone() const override;
};

class VideoFrameTagForJNI : public CVideoFrameTag, public JNIImageTagData {
public:
    VideoFrameTagForJNI(zembrix::basic_structures::VideoFrameQuality quality, bool isCropped, const CRect* cropRegion,
                        int originalWidth, int originalHeight, unsigned int reserved)
        : CVideoFrameTag(quality, isCropped, cropRegion, originalWidth, originalHeight, reserved) {}
    // A new tag of the same values that shares the Java twin; the caller owns it.
    CImageTag* Clone() const override;
};

// An SDK image that shows the pixels and tag of an image held by a SharedPtr, without a copy.
// It is handed to the SDK where the SDK expects to own an image; deleting it lets go of its share.
// A failure while it is made ends the process.
class ImageDataForJNI : public CImageData {
public:
    // Shows a borrowed image; `keepAlive` runs once with the image when the last share goes.
    template <typename F>
    ImageDataForJNI(const CImageData* image, F&& keepAlive) noexcept
        : image(zembrix_jni::RetainExistPtr(const_cast<CImageData*>(image), std::forward<F>(keepAlive))) {
        Initialize();
    }
    // Shares the other view's image, and copies a tag that was set on that view.
    ImageDataForJNI(const ImageDataForJNI& other) noexcept;
    explicit ImageDataForJNI(zembrix_jni::SharedPtr<CImageData>&& image) noexcept;
    ImageDataForJNI& operator=(const ImageDataForJNI&) = delete;
    ~ImageDataForJNI() override;

    // Lets go of the share; the view shows nothing afterwards.
    void Reset() noexcept;
    // Gives the view its own copy of `tag` (null: no tag) and leaves the shared image's tag alone:
    // the image may be borrowed from its owner.
    void SetOwnImageTag(const CImageTag* tag);
    const zembrix_jni::SharedPtr<CImageData>& GetSharedImage() const noexcept { return image; }

private:
    void Initialize() noexcept;
    void Release() noexcept;

    zembrix_jni::SharedPtr<CImageData> image;
    // Set by SetOwnImageTag: the view then shows ownTag (possibly none) instead of the image's tag.
    zembrix_jni::RetainedPtr<CImageTag> ownTag;
    bool tagReplaced = false;
};

// The error of a Java image whose pixels cannot be what its sizes say.
class ImageBufferException : public zembrix_jni::IllegalArgumentJNIException {
public:
    using zembrix_jni::IllegalArgumentJNIException::IllegalArgumentJNIException;
};

} // namespace zembrix_hyx_jni
