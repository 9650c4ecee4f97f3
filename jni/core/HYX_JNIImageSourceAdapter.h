// Peers of the core's image sources: the adapter template that the core's and the utility
// module's adapter peers stand on, the core's adapter peer, the error listener peer, and the
// registry that decides which module makes the peer of a Java adapter.
#pragma once

#include <jni.h>

#include <utility>

#include "HYX_JNIShares.h"
#include "JNICheckAbility.h"
#include "JNIPeer.h"
#include "JNIPeerOwners.h"
#include "JNIRegistry.h"
#include "ZembrixCore.h"

namespace zembrix_hyx_jni {

using zembrix::basic_structures::BufferOverflowProtectionMode;
using zembrix::basic_structures::ColourChannelUsageType;
using zembrix::basic_structures::CImageSourceErrorListener;
using zembrix_jni::ClassForJNI;
using zembrix_jni::ClassForJNIData;
using zembrix_jni::ClassForJNIHead;

// The callback table of an adapter peer on the SDK adapter class S: the head, then one slot per
// operation of S that the peer forwards. A null slot runs the default.
template <typename S>
class ImageSourceAdapterForJNIHeadTmpl {
public:
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        bool (*hasNextImageToFetch)(void* userData);
        void (*startFetching)(void* userData);
        void (*stopFetching)(void* userData);
        CImageData* (*getImage)(void* userData);
    };
};

struct ImageSourceAdapterForJNI_CallbackParams
    : ImageSourceAdapterForJNIHeadTmpl<CImageSourceAdapter>::CallbackParams {};

template <typename S>
class ImageSourceAdapterForJNIBaseTmpl;

// The adapter whose own implementation is the default behaviour.
template <>
class ImageSourceAdapterForJNIBaseTmpl<void> {
public:
    explicit ImageSourceAdapterForJNIBaseTmpl(void* target) noexcept : target(target) {}
    void* target;
};

// The default behaviour on the SDK class S: the operations of the target's own class T, called by
// qualified name so that the peer's overrides are not reached again.
template <typename S>
class ImageSourceAdapterForJNIBaseTmpl : public ImageSourceAdapterForJNIBaseTmpl<void> {
public:
    template <typename T>
    ImageSourceAdapterForJNIBaseTmpl(T* target, std::in_place_type_t<T>) noexcept
        : ImageSourceAdapterForJNIBaseTmpl<void>(target),
          hasNext(&HasNext<T>),
          start([](void* t) { static_cast<T*>(t)->T::StartFetching(); }),
          stop([](void* t) { static_cast<T*>(t)->T::StopFetching(); }),
          getImage([](void* t) -> CImageData* { return static_cast<T*>(t)->T::GetImage(); }),
          getISA([](void* t) -> CImageSourceAdapter* { return static_cast<T*>(t); }) {}

    bool BaseHasNextImageToFetch() const { return hasNext(target); }
    void BaseStartFetching() const { start(target); }
    void BaseStopFetching() const { stop(target); }
    CImageData* BaseGetImage() const { return getImage(target); }
    CImageSourceAdapter* GetISA() const { return getISA(target); }

    void BaseAddImageToBuffer(const CImageData* image, bool copyImage) const {
        GetISA()->AddImageToBuffer(image, copyImage);
    }
    void BaseSetMaxImageCount(int count) const { GetISA()->SetMaxImageCount(count); }
    int BaseGetMaxImageCount() const { return GetISA()->GetMaxImageCount(); }
    void BaseSetBufferOverflowProtectionMode(BufferOverflowProtectionMode mode) const {
        GetISA()->SetBufferOverflowProtectionMode(mode);
    }
    BufferOverflowProtectionMode BaseGetBufferOverflowProtectionMode() const {
        return GetISA()->GetBufferOverflowProtectionMode();
    }
    bool BaseHasImage(int imageId) const { return GetISA()->HasImage(imageId); }
    bool BaseSetNextImageToReturn(int imageId, bool keepInBuffer) const {
        return GetISA()->SetNextImageToReturn(imageId, keepInBuffer);
    }
    int BaseGetImageCount() const { return GetISA()->GetImageCount(); }
    bool BaseIsBufferEmpty() const { return GetISA()->IsBufferEmpty(); }
    void BaseClearBuffer() const { GetISA()->ClearBuffer(); }
    void BaseSetColourChannelUsageType(ColourChannelUsageType type) const { GetISA()->SetColourChannelUsageType(type); }
    ColourChannelUsageType BaseGetColourChannelUsageType() const { return GetISA()->GetColourChannelUsageType(); }
    void BaseSetErrorListener(CImageSourceErrorListener* listener) const { GetISA()->SetErrorListener(listener); }

private:
    // The SDK's adapter class declares HasNextImageToFetch without implementing it.
    template <typename T>
    static bool HasNext(void* target) {
        if constexpr (std::is_same_v<T, CImageSourceAdapter>) {
            return false;
        } else {
            return static_cast<T*>(target)->T::HasNextImageToFetch();
        }
    }

    bool (*hasNext)(void*);
    void (*start)(void*);
    void (*stop)(void*);
    CImageData* (*getImage)(void*);
    CImageSourceAdapter* (*getISA)(void*);
};

// The record whose address a Java adapter keeps: every native of ImageSourceAdapter starts here.
using ImageSourceAdapterForJNITable =
    zembrix_jni::PeerRecordTmpl<CImageSourceAdapter, ImageSourceAdapterForJNIBaseTmpl>;

// An adapter peer D on the SDK adapter class S (see RecordedPeerTmpl).
template <typename D, typename S>
class ImageSourceAdapterForJNITmpl
    : public zembrix_jni::RecordedPeerTmpl<D, S, CImageSourceAdapter, ImageSourceAdapterForJNIBaseTmpl> {
public:
    using Recorded = zembrix_jni::RecordedPeerTmpl<D, S, CImageSourceAdapter, ImageSourceAdapterForJNIBaseTmpl>;
    using CallbackParams = typename ImageSourceAdapterForJNIHeadTmpl<S>::CallbackParams;
    using Recorded::Recorded;

    bool HasNextImageToFetch() const override {
        return this->InvokeCallableWithDefault([this] { return this->BaseHasNextImageToFetch(); },
                                               Params().hasNextImageToFetch);
    }
    void StartFetching() override {
        this->InvokeCallableWithDefault([this] { this->BaseStartFetching(); }, Params().startFetching);
    }
    void StopFetching() override {
        this->InvokeCallableWithDefault([this] { this->BaseStopFetching(); }, Params().stopFetching);
    }
    CImageData* GetImage() override {
        return this->InvokeCallableWithDefault([this] { return this->BaseGetImage(); }, Params().getImage);
    }

private:
    const CallbackParams& Params() const noexcept { return static_cast<const D*>(this)->callbackParams; }
};

// The core's peer of a Java ImageSourceAdapter.
class ImageSourceAdapterForJNI final : public ImageSourceAdapterForJNITmpl<ImageSourceAdapterForJNI, CImageSourceAdapter> {
public:
    using CallbackParams = ImageSourceAdapterForJNI_CallbackParams;

    ImageSourceAdapterForJNI(CImageSourceAdapter* origin, const CallbackParams& params,
                             zembrix_jni::RetainedPtr<Data> data)
        : ImageSourceAdapterForJNITmpl(origin, std::move(data)), callbackParams(params) {
        this->params = &callbackParams;
        Initialize();
    }
    ~ImageSourceAdapterForJNI() override { Release(); }

    CallbackParams callbackParams;
};

// The peer of a Java ImageSourceErrorListener's wrapper.
class ImageSourceErrorListenerForJNI final
    : public ClassForJNI<ImageSourceErrorListenerForJNI, CImageSourceErrorListener> {
public:
    struct CallbackParams : ClassForJNIHead::CallbackParams {
        void (*onErrorReceived)(void* userData, int errorCode, const char* message);
    };

    ImageSourceErrorListenerForJNI(CImageSourceErrorListener* origin, const CallbackParams& params,
                                   zembrix_jni::RetainedPtr<Data> data)
        : ClassForJNI(origin, std::move(data)), callbackParams(params) {
        Initialize();
    }
    ~ImageSourceErrorListenerForJNI() { Release(); }

    void OnErrorReceived(int errorCode, const char* message) override {
        InvokeCallableWithDefault(
            [this](int code, const char* text) {
                if (origin != this) origin->OnErrorReceived(code, text);
            },
            callbackParams.onErrorReceived, errorCode, message);
    }

    CallbackParams callbackParams;
};

// Which module makes the peer of a Java image source adapter.
extern zembrix_jni::NeverDestroyed<zembrix_jni::CheckAbility> g_checkToCreateCImageSourceAdapterAbility;

// Native adapters that have no peer of the core, and the Java objects made for them: weak global
// references, which a peer's deletion and a new lookup clear up when their object is gone.
extern zembrix_jni::NeverDestroyed<zembrix_jni::LockableWrapper<zembrix_jni::BiMap<CImageSourceAdapter*, jobject>>>
    g_imageSourceAdapterMapLW;

// Empties the get-image slot of a peer's callback table when the Java adapter's class keeps
// ImageSourceAdapter's own getImage, which only hands out the buffer's next image: the peer then
// does that itself, with no thread attached for the call and no Java image made for each image,
// which would hold its pixels until the collector found it. Raises what the Java check raised.
void SkipInheritedGetImage(JNIEnv* env, jobject adapter, ImageSourceAdapterForJNI_CallbackParams* params);

// Lets go of an adapter peer given its record: forgets the map entries that it leaves behind, then
// deletes it (once no SDK call runs in it).
void DeleteCImageSourceAdapter(JNIEnv* env, ImageSourceAdapterForJNITable* table);

} // namespace zembrix_hyx_jni
