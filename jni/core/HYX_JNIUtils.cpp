/*
 * Converts image tags, image data, PDF reading parameters and captured result items between their
 * Java objects and the native SDK types, through the extern "C" entries at the end. A Java tag
 * becomes a native tag that keeps a global reference to a clone of the Java tag (its twin), and
 * converting back starts from that twin, then writes the native values into it. Image data either
 * crosses by copying its pixels or by sharing: ImageDataForJNI is a view that copies the fields of
 * a shared image into its own base part without copying the pixels. Every entry returns null or an
 * empty pointer for null input before entering JNINativeFrame, and a failure inside leaves an
 * empty result with the Java exception pending.
 */
#include "HYX_JNIUtils.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "HYX_JNICommon.h"
#include "JNIArray.h"
#include "JNICommon.h"
#include "JNIException.h"
#include "JNIString.h"
#include "JNIText.h"
#include "KEX_JNIShares.h"
#include "MAV_JNIShares.h"
#include "NIO_JNIShares.h"
#include "SUH_JNIShares.h"

using namespace zembrix_jni;
using zembrix::basic_structures::ImageCaptureDistanceMode;
using zembrix::basic_structures::ImagePixelFormat;
using zembrix::basic_structures::VideoFrameQuality;

namespace zembrix_hyx_jni {

// One manager for each retainable kind: captured result items, region object elements and
// intermediate result units.
NeverDestroyed<RetainablesManager<CCapturedResultItem>> g_capturedResultItemManager;
NeverDestroyed<RetainablesManager<CRegionObjectElement>> g_regionObjectElementManager;
NeverDestroyed<RetainablesManager<CIntermediateResultUnit>> g_intermediateResultUnitManager;

namespace {

// The deleter that AdoptImage hands to CImageData; the buffers it receives come from new[], so it
// must free them with delete[].
void FreeBytes(const unsigned char* bytes) { delete[] bytes; }

// An SDK image that takes over `buffer` of `length` bytes.
RetainedPtr<CImageData> AdoptImage(std::unique_ptr<unsigned char[]> buffer, unsigned long length, int width,
                                   int height, int stride, ImagePixelFormat format, int orientation,
                                   const CImageTag* tag) {
    // The image is built while the unique_ptr still owns the bytes, so a throwing constructor
    // leaves the buffer to be freed by the unique_ptr; release() below comes only after
    // construction succeeds, so the bytes are never freed twice.
    std::unique_ptr<CImageData> image(
        new CImageData(length, buffer.get(), &FreeBytes, width, height, stride, format, orientation, tag));
    // From here the image frees the buffer.
    buffer.release();
    return RetainedPtr<CImageData>(std::move(image));
}

// An SDK image owning a copy of `length` bytes.
RetainedPtr<CImageData> MakeImageCopy(const unsigned char* source, unsigned long length, int width, int height,
                                      int stride, ImagePixelFormat format, int orientation, const CImageTag* tag) {
    // A zero length still gives a valid array, and the copy is skipped, so `source` may be null
    // when `length` is 0.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[length]);
    if (length > 0) std::memcpy(buffer.get(), source, length);
    return AdoptImage(std::move(buffer), length, width, height, stride, format, orientation, tag);
}

// The Java twin of a tag goes when the last tag copy that shares it goes, on whatever thread that
// is; a thread that cannot get a JVM environment leaves the reference alone.
void ReleaseTagTwin(jclass, jobject twin) { GlobalRef<>::Adopt(twin, GlobalRef<>::Kind::kStrong).Reset(); }

// The tag takes the twin's global reference over; SetData lets it go itself when it throws, and it
// goes here when the tag has a twin already.
template <typename Tag>
void AttachTwin(JNIEnv* env, Tag& tag, jobject jImageTag, jclass kind) {
    // The tag keeps a clone rather than the caller's object, so later changes the caller makes to
    // its own tag do not reach the native tag's twin.
    LocalRef clone(env, env->CallObjectMethod(jImageTag, JNIID_ImageTag::clone));
    CheckPendingException(env);
    if (clone.get() == nullptr) throw NullPointerObjectException("jImageTag.clone()");
    // A global reference keeps the clone alive past this native frame and lets other threads use
    // it; a null result means the JVM could not make the reference, reported as bad_alloc.
    GlobalRef<> twin(env, clone.get(), GlobalRef<>::Kind::kStrong);
    if (twin.get() == nullptr) throw std::bad_alloc();
    // take() ends the GlobalRef's ownership: from here the reference belongs to SetData, or to the
    // Adopt on the next line when SetData refuses it.
    jobject handed = twin.take();
    // SetData returns false only when the tag already has data; the spare reference is deleted
    // with this thread's env, not through ReleaseTagTwin.
    if (!tag.SetData(kind, handed, &ReleaseTagTwin)) GlobalRef<>::Adopt(handed, GlobalRef<>::Kind::kStrong).ResetWithEnv(env);
}

// Reads the base fields for every tag, then builds a file or video frame tag; any other type, or a
// getType answer that the object's class does not match, gives an empty pointer, which callers
// treat as no tag.
RetainedPtr<CImageTag> ConvertJavaTag(JNIEnv* env, jobject jImageTag) {
    const jint imageId = env->GetIntField(jImageTag, JNIID_ImageTag::imageId);
    const jint mode = env->GetIntField(jImageTag, JNIID_ImageTag::mode);
    const jint type = env->CallIntMethod(jImageTag, JNIID_ImageTag::getType);
    CheckPendingException(env);
    // getType can be answered by any subclass: a kind's fields are read only from that kind's class.
    if (type == zembrix::basic_structures::ITT_FILE_IMAGE &&
        env->IsInstanceOf(jImageTag, JNIID_FileImageTag::clazz)) {
        LocalRef path(env, env->GetObjectField(jImageTag, JNIID_FileImageTag::filePath));
        const jint pageNumber = env->GetIntField(jImageTag, JNIID_FileImageTag::pageNumber);
        const jint totalPages = env->GetIntField(jImageTag, JNIID_FileImageTag::totalPages);
        JNIUTFString text = MakeInplaceJNIUTFString(env, static_cast<jstring>(path.get()), "filePath");
        // The path is read from the Java string in place and passed as text while that string is
        // still held.
        RetainedPtr<FileImageTagForJNI> tag = MakeRetained<FileImageTagForJNI>(text.data(), pageNumber, totalPages);
        tag->SetImageId(imageId);
        tag->SetImageCaptureDistanceMode(static_cast<ImageCaptureDistanceMode>(mode));
        AttachTwin(env, *tag, jImageTag, JNIID_FileImageTag::clazz);
        // The concrete tag pointer is handed on as a CImageTag pointer.
        return StaticWrapRetainer<CImageTag>(std::move(tag));
    }
    if (type == zembrix::basic_structures::ITT_VIDEO_FRAME &&
        env->IsInstanceOf(jImageTag, JNIID_VideoFrameTag::clazz)) {
        const jint quality = env->GetIntField(jImageTag, JNIID_VideoFrameTag::quality);
        const jboolean isCropped = env->GetBooleanField(jImageTag, JNIID_VideoFrameTag::isCropped);
        LocalRef jCropRegion(env, env->GetObjectField(jImageTag, JNIID_VideoFrameTag::cropRegion));
        const jint originalWidth = env->GetIntField(jImageTag, JNIID_VideoFrameTag::originalWidth);
        const jint originalHeight = env->GetIntField(jImageTag, JNIID_VideoFrameTag::originalHeight);
        // A frame without a crop region is valid: no region, not an error.
        CRect cropRegion;
        const CRect* region = nullptr;
        if (jCropRegion.get() != nullptr) {
            // MakeCRect can raise a Java exception, which is checked before the region is used.
            cropRegion = MakeCRect(env, jCropRegion.get());
            CheckPendingException(env);
            region = &cropRegion;
        }
        RetainedPtr<VideoFrameTagForJNI> tag = MakeRetained<VideoFrameTagForJNI>(
            static_cast<VideoFrameQuality>(quality), isCropped != JNI_FALSE, region, originalWidth, originalHeight, 0u);
        tag->SetImageId(imageId);
        tag->SetImageCaptureDistanceMode(static_cast<ImageCaptureDistanceMode>(mode));
        AttachTwin(env, *tag, jImageTag, JNIID_VideoFrameTag::clazz);
        return StaticWrapRetainer<CImageTag>(std::move(tag));
    }
    // Neither known kind matched: no native tag is made and no twin is attached.
    return RetainedPtr<CImageTag>();
}

// The Java string is made and checked before it is stored, and its local reference goes at the end
// of this call.
void SetStringField(JNIEnv* env, jobject object, jfieldID field, const char* text) {
    LocalRef value(env, NewJavaString(env, text));
    CheckPendingException(env);
    env->SetObjectField(object, field, value.get());
}

// The crop region as a new Java Rect, or null when the tag has none.
jobject MakeJCropRegion(JNIEnv* env, const CVideoFrameTag& tag) {
    const CRect* region = tag.GetCropRegion();
    if (region == nullptr) return nullptr;
    jobject rect = MakeJRect(env, region);
    CheckPendingException(env);
    return rect;
}

// Writes the native tag's values into the Java tag (a twin, or a clone of one).
void WriteTagValues(JNIEnv* env, jobject jTag, const CImageTag& tag) {
    // The base fields are written for every tag; the kind-specific fields only when the
    // dynamic_cast proves the kind, so a tag of neither kind keeps just these two.
    env->SetIntField(jTag, JNIID_ImageTag::imageId, tag.GetImageId());
    env->SetIntField(jTag, JNIID_ImageTag::mode, tag.GetImageCaptureDistanceMode());
    if (tag.GetType() != zembrix::basic_structures::ITT_FILE_IMAGE) {
        const auto* frame = dynamic_cast<const CVideoFrameTag*>(&tag);
        if (frame == nullptr) return;
        env->SetIntField(jTag, JNIID_VideoFrameTag::quality, frame->GetVideoFrameQuality());
        env->SetBooleanField(jTag, JNIID_VideoFrameTag::isCropped, frame->IsCropped() ? JNI_TRUE : JNI_FALSE);
        // A tag without a crop region writes null here, clearing any region the Java object had.
        LocalRef region(env, MakeJCropRegion(env, *frame));
        env->SetObjectField(jTag, JNIID_VideoFrameTag::cropRegion, region.get());
        env->SetIntField(jTag, JNIID_VideoFrameTag::originalWidth, frame->GetOriginalWidth());
        env->SetIntField(jTag, JNIID_VideoFrameTag::originalHeight, frame->GetOriginalHeight());
        return;
    }
    const auto* file = dynamic_cast<const CFileImageTag*>(&tag);
    if (file == nullptr) return;
    SetStringField(env, jTag, JNIID_FileImageTag::filePath, file->GetFilePath());
    env->SetIntField(jTag, JNIID_FileImageTag::pageNumber, file->GetPageNumber());
    env->SetIntField(jTag, JNIID_FileImageTag::totalPages, file->GetTotalPages());
}

// With a twin, `reuse` true writes into the very Java object the native tag holds, while false
// writes into a fresh clone of it, leaving the twin untouched; either way the native values win,
// since they may have changed after the twin was made. Without a twin, a new Java tag of the right
// kind is built from the constructor arguments only.
jobject ConvertNativeTag(JNIEnv* env, const CImageTag& tag, bool reuse) {
    const int type = tag.GetType();
    const auto* tagData = dynamic_cast<const JNIImageTagData*>(&tag);
    jobject twin = tagData != nullptr ? tagData->GetJThis() : nullptr;
    if (twin != nullptr) {
        LocalRef result(env, reuse ? env->NewLocalRef(twin) : env->CallObjectMethod(twin, JNIID_ImageTag::clone));
        CheckPendingException(env);
        if (result.get() == nullptr) throw NullPointerObjectException("jImageTag.clone()");
        WriteTagValues(env, result.get(), tag);
        CheckPendingException(env);
        // take() hands the local reference to the caller instead of deleting it.
        return result.take();
    }
    if (type == zembrix::basic_structures::ITT_FILE_IMAGE) {
        const auto* file = dynamic_cast<const CFileImageTag*>(&tag);
        // A tag whose type says file image but whose class is not CFileImageTag gives null.
        if (file == nullptr) return nullptr;
        LocalRef path(env, NewJavaString(env, file->GetFilePath()));
        CheckPendingException(env);
        jobject result = env->NewObject(JNIID_FileImageTag::clazz, JNIID_FileImageTag::ctor_LstrII, path.get(),
                                        file->GetPageNumber(), file->GetTotalPages());
        CheckPendingException(env);
        return result;
    }
    if (type == zembrix::basic_structures::ITT_VIDEO_FRAME) {
        const auto* frame = dynamic_cast<const CVideoFrameTag*>(&tag);
        if (frame == nullptr) return nullptr;
        LocalRef region(env, MakeJCropRegion(env, *frame));
        jobject result = env->NewObject(JNIID_VideoFrameTag::clazz, JNIID_VideoFrameTag::ctor_IZLrectII,
                                        static_cast<jint>(frame->GetVideoFrameQuality()),
                                        frame->IsCropped() ? JNI_TRUE : JNI_FALSE, region.get(),
                                        frame->GetOriginalWidth(), frame->GetOriginalHeight());
        CheckPendingException(env);
        return result;
    }
    // Tags of any other type have no Java form here.
    return nullptr;
}

// Calls one int getter on the Java image and checks its exception before the value is used.
jint CallImageInt(JNIEnv* env, jobject jImage, jmethodID method) {
    const jint value = env->CallIntMethod(jImage, method);
    CheckPendingException(env);
    return value;
}

// The pixels of a Java image, refused before anything native is made when the array cannot hold
// stride * height bytes or a size is negative.
RetainedPtr<CImageData> CopyJavaImage(JNIEnv* env, jobject jImage) {
    // Every getter runs and is checked before any size is validated.
    LocalRef jBytes(env, env->CallObjectMethod(jImage, JNIID_ImageData::getBytes));
    CheckPendingException(env);
    const jint width = CallImageInt(env, jImage, JNIID_ImageData::getWidth);
    const jint height = CallImageInt(env, jImage, JNIID_ImageData::getHeight);
    const jint stride = CallImageInt(env, jImage, JNIID_ImageData::getStride);
    const jint format = CallImageInt(env, jImage, JNIID_ImageData::getImagePixelFormat);
    const jint orientation = CallImageInt(env, jImage, JNIID_ImageData::getOrientation);
    LocalRef jTag(env, env->CallObjectMethod(jImage, JNIID_ImageData::getImageTag));
    CheckPendingException(env);

    // A negative size is refused before the product below, so `required` is never negative.
    if (width < 0 || height < 0 || stride < 0) {
        throw ImageBufferException("ImageData has a negative size: width " + std::to_string(width) + ", height " +
                                   std::to_string(height) + ", stride " + std::to_string(stride));
    }
    const auto bytes = static_cast<jbyteArray>(jBytes.get());
    // A null byte array counts as 0 bytes, so it passes only when stride * height is 0.
    const std::int64_t length = bytes != nullptr ? env->GetArrayLength(bytes) : 0;
    // The product is taken in 64 bits so large sizes cannot wrap: stride 640 and height 480 need
    // 307200 bytes, and a 300000-byte array is refused; stride 65536 and height 65536 would need
    // 4294967296, which 32 bits cannot hold.
    const std::int64_t required = static_cast<std::int64_t>(stride) * height;
    if (length < required) {
        throw ImageBufferException("ImageData holds " + std::to_string(length) + " bytes, fewer than stride " +
                                   std::to_string(stride) + " * height " + std::to_string(height) + " = " +
                                   std::to_string(required));
    }

    // The tag is converted only once the sizes are known to be good, so a refused image builds no
    // native tag and attaches no twin.
    RetainedPtr<CImageTag> tag = MakeCImageTag(env, jTag.get());
    CheckPendingException(env);
    // One copy, straight from the Java array into the image's own buffer.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<std::size_t>(length)]);
    if (length > 0) {
        // `length` came from GetArrayLength, so it fits in a jsize.
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(length), reinterpret_cast<jbyte*>(buffer.get()));
        CheckPendingException(env);
    }
    return AdoptImage(std::move(buffer), static_cast<unsigned long>(length), width, height, stride,
                      static_cast<ImagePixelFormat>(format), orientation, tag.get());
}

// Heap views go to the SDK, which deletes them through the virtual destructor. Building the shared
// pointer may not fail half-way: the view already holds a keep-alive that must run exactly once.
SharedPtr<CImageData> ShareView(ImageDataForJNI* view) noexcept {
    // The deleter deletes through CImageData*, which reaches ~ImageDataForJNI and its Reset only
    // because the destructor is virtual.
    return SharedPtr<CImageData>(RetainedPtr<CImageData>(view, [](CImageData* image) { delete image; }));
}

// Items of the task modules derive from the item base alone, so their address is the item's.
template <typename T>
const T* AsModuleItem(const CCapturedResultItem* item) {
    // The cast holds only while each module item keeps the item base at offset zero; giving one of
    // them another base ahead of it would make these pointers wrong.
    return static_cast<const T*>(static_cast<const void*>(item));
}

jobject DispatchItem(JNIEnv* env, const CCapturedResultItem* item) {
    using namespace zembrix::basic_structures;
    // Each known item type goes to the converter of its module; original image items are converted
    // in this file.
    switch (static_cast<int>(item->GetType())) {
        case CRIT_ORIGINAL_IMAGE:
            return MakeJOriginalImageResultItem(env, static_cast<const COriginalImageResultItem*>(item));
        case CRIT_BARCODE:
            return zembrix_kex_jni::MakeJBarcodeResultItem(env, AsModuleItem<zembrix::kex::CBarcodeResultItem>(item));
        case CRIT_TEXT_LINE:
            return zembrix_nio_jni::MakeJTextLineResultItem(env,
                                                            AsModuleItem<zembrix::nio::CTextLineResultItem>(item));
        case CRIT_DETECTED_QUAD:
            return zembrix_suh_jni::MakeJDetectedQuadResultItem(
                env, AsModuleItem<zembrix::suh::CDetectedQuadResultItem>(item));
        case CRIT_DESKEWED_IMAGE:
            return zembrix_suh_jni::MakeJDeskewedImageResultItem(
                env, AsModuleItem<zembrix::suh::CDeskewedImageResultItem>(item));
        case CRIT_PARSED_RESULT:
            return zembrix_mav_jni::MakeJParsedResultItem(env, AsModuleItem<zembrix::mav::CParsedResultItem>(item));
        case CRIT_ENHANCED_IMAGE:
            return zembrix_suh_jni::MakeJEnhancedImageResultItem(
                env, AsModuleItem<zembrix::suh::CEnhancedImageResultItem>(item));
        // Item types without a converter get a generic Java item that holds only the item's
        // address as a handle.
        default: {
            jobject result = env->NewObject(JNIID_CapturedResultItem::clazz, JNIID_CapturedResultItem::ctor_J,
                                            PointerToHandle(item));
            CheckPendingException(env);
            return result;
        }
    }
}

} // namespace

// --- own classes ---

bool JNIImageTagData::SetData(jclass clazz, jobject jthis, std::function<void(jclass, jobject)> releaser) {
    // Only the first call attaches data; a later call returns false and leaves the twin with the
    // caller, as AttachTwin expects.
    if (data != nullptr) return false;
    std::unique_ptr<JNIData> made;
    try {
        // If JNIData cannot be made, the releaser runs here before the rethrow, so the caller
        // never releases the twin when SetData throws.
        made.reset(new JNIData(clazz, jthis, std::move(releaser)));
    } catch (...) {
        // Nothing took the twin over: let it go here, as every later failure does.
        if (releaser) releaser(clazz, jthis);
        throw;
    }
    // Clones copy this SharedPtr, so the original and every clone name the same JNIData and the
    // same twin.
    data = SharedPtr<JNIData>(RetainedPtr<JNIData>(std::move(made)));
    return true;
}

// Null when no data was ever attached, which ConvertNativeTag reads as a tag without a twin.
jobject JNIImageTagData::GetJThis() const noexcept {
    const JNIData* held = data.get();
    return held != nullptr ? held->jthis : nullptr;
}

// The clone shares `data` with this tag, so ConvertNativeTag finds the same twin through either
// copy.
CImageTag* FileImageTagForJNI::Clone() const {
    auto* copy = new FileImageTagForJNI(GetFilePath(), GetPageNumber(), GetTotalPages());
    copy->SetImageId(GetImageId());
    copy->SetImageCaptureDistanceMode(GetImageCaptureDistanceMode());
    copy->data = data;
    return copy;
}

CImageTag* VideoFrameTagForJNI::Clone() const {
    auto* copy = new VideoFrameTagForJNI(GetVideoFrameQuality(), IsCropped(), GetCropRegion(), GetOriginalWidth(),
                                         GetOriginalHeight(), 0);
    copy->SetImageId(GetImageId());
    copy->SetImageCaptureDistanceMode(GetImageCaptureDistanceMode());
    copy->data = data;
    return copy;
}

// The copy shares the other view's image and rebuilds its base fields from that image; a replaced
// tag is cloned again rather than borrowed from `other`.
ImageDataForJNI::ImageDataForJNI(const ImageDataForJNI& other) noexcept : CImageData(), image(other.image) {
    Initialize();
    // Initialize has just set the tag back to the shared image's own tag, so the replacement must
    // be applied after it.
    if (other.tagReplaced) SetOwnImageTag(other.ownTag.get());
}

// The view takes over the share, and Initialize points its base fields at the shared image, so SDK
// code reading this CImageData sees the same pixels without a copy; those bytes stay valid only
// while `image` holds the share.
ImageDataForJNI::ImageDataForJNI(SharedPtr<CImageData>&& image) noexcept : image(std::move(image)) { Initialize(); }

// Reset clears the borrowed fields, including `deleter`, before the CImageData part is destroyed.
ImageDataForJNI::~ImageDataForJNI() { Reset(); }

void ImageDataForJNI::Initialize() noexcept {
    const CImageData* shown = image.get();
    // An empty share leaves the base fields as the default CImageData constructor made them.
    if (shown == nullptr) return;
    bytesLength = shown->GetBytesLength();
    bytes = shown->GetBytes();
    width = shown->GetWidth();
    height = shown->GetHeight();
    stride = shown->GetStride();
    format = shown->GetImagePixelFormat();
    orientation = shown->GetOrientation();
    // The base field is not const; the view only borrows this tag, which the shared image keeps.
    tag = const_cast<CImageTag*>(shown->GetImageTag());
}

// Puts every base field back to an empty image, with IPF_BINARY as the reset format and no
// deleter.
void ImageDataForJNI::Release() noexcept {
    bytesLength = 0;
    bytes = nullptr;
    width = 0;
    height = 0;
    stride = 0;
    format = zembrix::basic_structures::IPF_BINARY;
    orientation = 0;
    tag = nullptr;
    deleter = nullptr;
}

void ImageDataForJNI::Reset() noexcept {
    // A second Reset, or one on a view without an image, returns here.
    if (!image.has_value()) return;
    // The base fields are cleared before the share goes, so none of them points at released bytes.
    Release();
    image.reset();
    ownTag.reset();
    tagReplaced = false;
}

// A null `newTag` leaves the view with no tag at all, and because tagReplaced is still set, copies
// of the view have no tag either. The fields change only after Clone succeeds.
void ImageDataForJNI::SetOwnImageTag(const CImageTag* newTag) {
    RetainedPtr<CImageTag> copy;
    if (newTag != nullptr) copy = RetainExistPtr(newTag->Clone(), [](CImageTag* made) { delete made; });
    ownTag = std::move(copy);
    tag = ownTag.get();
    tagReplaced = true;
}

// --- table entries ---

extern "C" jstring GetJErrorStringImpl(JNIEnv* env, int errorCode) {
    return JNINativeFrame(env, [&]() -> jstring {
        // An error code with no text gives a null Java string.
        const char* text = HYX_GetErrorString(errorCode);
        return text != nullptr ? NewJavaString(env, text) : nullptr;
    });
}

extern "C" RetainedPtr_CImageTag MakeCImageTagImpl(JNIEnv* env, jobject jImageTag) {
    // A null Java tag gives an empty pointer without entering the frame.
    if (jImageTag == nullptr) return RetainedPtr_CImageTag();
    return JNINativeFrame(env, [&]() -> RetainedPtr_CImageTag {
        return RetainedPtr_CImageTag(ConvertJavaTag(env, jImageTag));
    });
}

extern "C" jobject MakeJImageTagImpl(JNIEnv* env, const CImageTag* tag, bool reuse) {
    if (tag == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        // `reuse` decides whether the caller gets the twin itself or a clone of it.
        return ConvertNativeTag(env, *tag, reuse);
    });
}

extern "C" RetainedPtr_CImageData MakeCImageDataImpl(JNIEnv* env, jobject jImageData) {
    if (jImageData == nullptr) return RetainedPtr_CImageData();
    return JNINativeFrame(env, [&]() -> RetainedPtr_CImageData {
        return RetainedPtr_CImageData(CopyJavaImage(env, jImageData));
    });
}

extern "C" jobject MakeJImageDataImpl(JNIEnv* env, const CImageData* image) {
    if (image == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        // The pixels are copied into a new Java byte array covering the image's full byte length.
        const Span<const unsigned char> pixels(image->GetBytes(), image->GetBytesLength());
        LocalRef bytes(env, MakeJArrayFromCArray<jbyteArray>(env, pixels, nullptr));
        CheckPendingException(env);
        // The Java image gets a clone of the twin, never the twin the native tag keeps.
        LocalRef tag(env, MakeJImageTag(env, image->GetImageTag(), false));
        CheckPendingException(env);
        jobject result = env->NewObject(JNIID_ImageData::clazz, JNIID_ImageData::ctor_ABIIIIILtag, bytes.get(),
                                        image->GetWidth(), image->GetHeight(), image->GetStride(),
                                        static_cast<jint>(image->GetImagePixelFormat()), image->GetOrientation(),
                                        tag.get());
        CheckPendingException(env);
        return result;
    });
}

// Prefers sharing the native image behind a Java image made from one, and falls back to copying
// its pixels.
extern "C" SharedPtr_CImageData MakeCImageDataForNativeImpl(JNIEnv* env, jobject jImageData) {
    if (jImageData == nullptr) return SharedPtr_CImageData();
    return JNINativeFrame(env, [&]() -> SharedPtr_CImageData {
        const auto nativeInstance = [&] {
            const jlong handle =
                env->CallStaticLongMethod(JNIID_ImageData::clazz, JNIID_ImageData::getNativeInstance, jImageData);
            CheckPendingException(env);
            return handle;
        };
        // A plain Java image answers 0 and is copied without its monitor.
        if (nativeInstance() != 0) {
            SharedPtr<CImageData> shared;
            bool shares = false;
            {
                // The image's close() takes its monitor: while it is held here, the share that the
                // handle names cannot go before it is copied, whichever thread closes the image.
                JavaMonitor monitor(env, jImageData);
                // The handle is read again under the monitor, because close() may have cleared it
                // after the first read.
                const jlong handle = nativeInstance();
                shares = handle != 0;
                // Copying the SharedPtr adds a share while the monitor is still held, so the image
                // stays alive once the monitor is released.
                if (shares) shared = HandleToPointer<SharedPtr_CImageData>(handle)->ptr();
            }
            if (shares) return SharedPtr_CImageData(std::move(shared));
        }
        // Reached by plain Java images and by images closed between the two reads; the copy runs
        // in its own frame, and its failure shows up only as the pending exception checked next.
        RetainedPtr_CImageData copy = MakeCImageDataImpl(env, jImageData);
        if (env->ExceptionCheck()) return SharedPtr_CImageData();
        return SharedPtr_CImageData(SharedPtr<CImageData>(std::move(copy.ptr())));
    });
}

extern "C" SharedPtr_CImageData MakeSharedCImageDataImpl(JNIEnv* env, const CImageData* image,
                                                          void (*release)(CImageData*, void*), void* userData) {
    if (image == nullptr) return SharedPtr_CImageData();
    // Until the view exists nothing holds the keep-alive, so a failure here (an empty result with
    // the Java exception pending) leaves it to the caller.
    return JNINativeFrame(env, [&]() -> SharedPtr_CImageData {
        // The view borrows `image`; the lambda captures the callback and its data by value because
        // it runs when the view ends, long after this call returns.
        auto* view = new ImageDataForJNI(image, [release, userData](CImageData* shown) {
            if (release != nullptr) release(shown, userData);
        });
        return SharedPtr_CImageData(ShareView(view));
    });
}

extern "C" jobject MakeJImageDataForNativeImpl(JNIEnv* env, SharedPtr_CImageData image, bool flag) {
    // An empty share gives a null Java object.
    if (image.ptr().get() == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        // Java takes the share over through nativeGetNativeInstance while this call runs.
        jobject result = env->CallStaticObjectMethod(JNIID_ImageData::clazz, JNIID_ImageData::makeNativeImageData,
                                                     PointerToHandle(&image), flag ? JNI_TRUE : JNI_FALSE);
        CheckPendingException(env);
        return result;
    });
}

// Returns a new heap view owned by the caller. A view is copied rather than wrapped in another
// view; any other image moves into a share, which leaves the caller's RetainedPtr empty.
extern "C" CImageData* GetOrCreateImageDataPointerFromRetainedPtrImpl(JNIEnv* env, RetainedPtr_CImageData image) {
    RetainedPtr<CImageData>& held = image.ptr();
    if (held == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> CImageData* {
        if (const auto* view = dynamic_cast<const ImageDataForJNI*>(held.get())) return new ImageDataForJNI(*view);
        // From here `held` is empty and the new view alone holds the image.
        SharedPtr<CImageData> shared(std::move(held));
        return new ImageDataForJNI(std::move(shared));
    });
}

// As with the RetainedPtr form: a view is copied, and any other image's share moves into a new
// view.
extern "C" CImageData* GetOrCreateImageDataPointerFromSharedPtrImpl(JNIEnv* env, SharedPtr_CImageData image) {
    SharedPtr<CImageData>& held = image.ptr();
    if (held.get() == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> CImageData* {
        if (const auto* view = dynamic_cast<const ImageDataForJNI*>(held.get())) return new ImageDataForJNI(*view);
        return new ImageDataForJNI(std::move(held));
    });
}

extern "C" RetainedPtr_CImageData CloneImageDataImpl(JNIEnv* env, const CImageData* image) {
    if (image == nullptr) return RetainedPtr_CImageData();
    return JNINativeFrame(env, [&]() -> RetainedPtr_CImageData {
        // A deep copy: the pixels go into a new buffer of the same length, and the source image's
        // tag is passed on.
        return RetainedPtr_CImageData(MakeImageCopy(image->GetBytes(), image->GetBytesLength(), image->GetWidth(),
                                                    image->GetHeight(), image->GetStride(),
                                                    image->GetImagePixelFormat(), image->GetOrientation(),
                                                    image->GetImageTag()));
    });
}

extern "C" CPDFReadingParameter MakeCPDFReadingParameterImpl(JNIEnv* env, jobject jPDFReadingParameter) {
    // A null argument is refused inside the frame by CheckNull, unlike the other entries, which
    // return early on null.
    CPDFReadingParameter parameter;
    return JNINativeFrame(env, [&]() -> CPDFReadingParameter {
        CheckNull(jPDFReadingParameter, "jPDFReadingParameter");
        parameter.mode = env->GetIntField(jPDFReadingParameter, JNIID_PDFReadingParameter::mode);
        parameter.dpi = env->GetIntField(jPDFReadingParameter, JNIID_PDFReadingParameter::dpi);
        parameter.rasterDataSource = env->GetIntField(jPDFReadingParameter, JNIID_PDFReadingParameter::rasterDataSource);
        return parameter;
    });
}

extern "C" jobject MakeJPDFReadingParameterImpl(JNIEnv* env, const CPDFReadingParameter* parameter) {
    if (parameter == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        // The LocalRef frees the new object if a later step throws; take() hands it to the caller
        // on success.
        LocalRef result(env, env->NewObject(JNIID_PDFReadingParameter::clazz, JNIID_PDFReadingParameter::ctor));
        CheckPendingException(env);
        env->SetIntField(result.get(), JNIID_PDFReadingParameter::mode, parameter->mode);
        env->SetIntField(result.get(), JNIID_PDFReadingParameter::dpi, parameter->dpi);
        env->SetIntField(result.get(), JNIID_PDFReadingParameter::rasterDataSource, parameter->rasterDataSource);
        return result.take();
    });
}

extern "C" jobject MakeJOriginalImageResultItemImpl(JNIEnv* env, const COriginalImageResultItem* item) {
    if (item == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        // The Java item holds only the native item's address; the item itself is not copied.
        jobject result = env->NewObject(JNIID_OriginalImageResultItem::clazz, JNIID_OriginalImageResultItem::ctor_J,
                                        PointerToHandle(item));
        CheckPendingException(env);
        return result;
    });
}

extern "C" jobject MakeJCapturedResultItemImpl(JNIEnv* env, const CCapturedResultItem* item) {
    if (item == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject {
        return DispatchItem(env, item);
    });
}

extern "C" CCapturedResultItem* GetCCapturedResultItemImpl(JNIEnv* env, jobject jItem) {
    if (jItem == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> CCapturedResultItem* {
        // The native address comes back from the Java item's nativeItem field.
        const jlong address = env->GetLongField(jItem, JNIID_CapturedResultItem::nativeItem);
        return HandleToPointer<CCapturedResultItem>(address);
    });
}

extern "C" CCapturedResultBase* GetCCapturedResultBaseImpl(JNIEnv* env, jobject jResult) {
    if (jResult == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> CCapturedResultBase* {
        // The native address comes back from the Java result's nativeResult field.
        const jlong address = env->GetLongField(jResult, JNIID_CapturedResultBase::nativeResult);
        return HandleToPointer<CCapturedResultBase>(address);
    });
}

} // namespace zembrix_hyx_jni
