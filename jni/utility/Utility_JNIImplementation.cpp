// Natives of UtilityModule, ProactiveImageSourceAdapter, DirectoryFetcher, FileFetcher and
// MultiFrameResultCrossFilter, and the peers behind the last four.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HYX_JNIImageSourceAdapter.h"
#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIExit.h"
#include "JNIPeer.h"
#include "JNIString.h"
#include "JNIText.h"
#include "PUL_JNIResultPeers.h"
#include "PUL_JNIShares.h"
#include "Utility_JNICommon.h"
#include "Utility_JNIImages.h"
#include "Utility_JNIUtils.h"
#include "ZembrixUtility.h"
#include "com_zembrix_utility_DirectoryFetcher.h"
#include "com_zembrix_utility_FileFetcher.h"
#include "com_zembrix_utility_MultiFrameResultCrossFilter.h"
#include "com_zembrix_utility_ProactiveImageSourceAdapter.h"
#include "com_zembrix_utility_UtilityModule.h"

using namespace zembrix_jni;

namespace zembrix_utility_jni {

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::basic_structures::CPDFReadingParameter;
using zembrix::pul::COrvantaRouter;
using zembrix::utility::CDirectoryFetcher;
using zembrix::utility::CFileFetcher;
using zembrix::utility::CMultiFrameResultCrossFilter;
using zembrix::utility::CProactiveImageSourceAdapter;
using zembrix_hyx_jni::ImageSourceAdapterForJNI_CallbackParams;
using zembrix_hyx_jni::ImageSourceAdapterForJNITable;
using zembrix_hyx_jni::ImageSourceAdapterForJNITmpl;
using zembrix_pul_jni::CapturedResultFilterForJNI_CallbackParams;
using zembrix_pul_jni::CapturedResultFilterForJNITable;
using zembrix_pul_jni::CapturedResultFilterForJNITmpl;

// The proactive layer over the core's adapter template: the fetch image slot, and the rule that the
// SDK's fetching thread, which calls the peer, ends before the peer goes.
template <typename D, typename S>
class ProactiveImageSourceAdapterForJNITmpl : public ImageSourceAdapterForJNITmpl<D, S> {
public:
    // Forwards origin, data and any extra arguments unchanged to the core template; this layer
    // adds no state.
    template <typename... Args>
    ProactiveImageSourceAdapterForJNITmpl(S* origin, RetainedPtr<typename ClassForJNI<D, S>::Data> data, Args&&... args)
        : ImageSourceAdapterForJNITmpl<D, S>(origin, std::move(data), std::forward<Args>(args)...) {}

protected:
    // First in D's destructor. Java stops fetching before it destroys the peer; this covers any other
    // road. On the fetching thread itself it only asks the thread to end.
    void StopFetchingFirst() noexcept {
        // The function is noexcept and runs from destructors, so an exception from StopFetching is
        // swallowed here instead of ending the process through std::terminate.
        try {
            // The qualified name calls the SDK's own StopFetching and skips any override. It
            // compiles only while CProactiveImageSourceAdapter is a base of S.
            static_cast<S*>(this)->CProactiveImageSourceAdapter::StopFetching();
        } catch (...) {
            // Nothing is left to stop.
        }
    }

    // Java's fetchImage; null when the slot is empty or the up-call fails. Between two fetches the
    // fetching thread only waits.
    CImageData* FetchImageFromJava() {
        // Called before the up-call, so it runs whether or not Java's slot is filled.
        IdlesAfterThisCallback();
        // The default lambda gives null for an empty slot or a failed up-call. callbackParams is
        // read through D, so each D that uses this needs a callbackParams member with a fetchImage
        // slot.
        return this->InvokeCallableWithDefault([]() -> CImageData* { return nullptr; },
                                               static_cast<const D*>(this)->callbackParams.fetchImage);
    }
};

// The peer of a Java ProactiveImageSourceAdapter: its images come from Java's fetchImage.
class ProactiveImageSourceAdapterForJNI final
    : public ProactiveImageSourceAdapterForJNITmpl<ProactiveImageSourceAdapterForJNI, CProactiveImageSourceAdapter> {
public:
    ProactiveImageSourceAdapterForJNI(CProactiveImageSourceAdapter* origin, const CallbackParams& params,
                                      RetainedPtr<Data> data)
        : ProactiveImageSourceAdapterForJNITmpl(origin, std::move(data)), callbackParams(params) {
        // Points the base at the member copy, not at the argument, which is only a reference and
        // may not outlive the constructor. This step comes before Initialize.
        this->params = &callbackParams;
        // Runs last, after params is set, as in every peer constructor here.
        Initialize();
    }
    ~ProactiveImageSourceAdapterForJNI() override {
        // Stopping comes before Release, so the fetching thread is ended while the peer's state is
        // still whole.
        StopFetchingFirst();
        Release();
    }

    // Each fetch the SDK makes is answered by Java's fetchImage through the template.
    CImageData* FetchImage() override { return FetchImageFromJava(); }

    // As a member it is built after the bases, which is why the base gets its address only in the
    // constructor body.
    CallbackParams callbackParams;
};

// The peer of a Java DirectoryFetcher: the SDK reads the files itself, so its FetchImage stays the
// SDK's and the fetch image slot goes unused.
class DirectoryFetcherForJNI final
    : public ProactiveImageSourceAdapterForJNITmpl<DirectoryFetcherForJNI, CDirectoryFetcher> {
public:
    DirectoryFetcherForJNI(CDirectoryFetcher* origin, const CallbackParams& params, RetainedPtr<Data> data)
        : ProactiveImageSourceAdapterForJNITmpl(origin, std::move(data)), callbackParams(params) {
        // Same order as the proactive peer: the own copy first, then Initialize.
        this->params = &callbackParams;
        Initialize();
    }
    ~DirectoryFetcherForJNI() override {
        // Same order: the fetching thread stops before Release.
        StopFetchingFirst();
        Release();
    }

    CallbackParams callbackParams;
};

// The peer of a Java FileFetcher, on the core's template and table.
class FileFetcherForJNI final : public ImageSourceAdapterForJNITmpl<FileFetcherForJNI, CFileFetcher> {
public:
    // The reading parameter defaults to a default-built CPDFReadingParameter. FileFetcher's create
    // native relies on that when Java gives none.
    FileFetcherForJNI(CFileFetcher* origin, const CallbackParams& params, RetainedPtr<Data> data,
                      const CPDFReadingParameter& parameter = CPDFReadingParameter())
        : ImageSourceAdapterForJNITmpl(origin, std::move(data), parameter), callbackParams(params) {
        // Same order as the other peers: the member's address first, then Initialize.
        this->params = &callbackParams;
        Initialize();
    }
    // There is no fetching thread to stop here, so only Release runs.
    ~FileFetcherForJNI() override { Release(); }

    CallbackParams callbackParams;
};

// The peer of a Java MultiFrameResultCrossFilter. Its origin is the SDK filter that its data owns:
// the router is given that filter, and its defaults run there.
class MultiFrameResultCrossFilterForJNI final
    : public CapturedResultFilterForJNITmpl<MultiFrameResultCrossFilterForJNI, CMultiFrameResultCrossFilter> {
public:
    using CallbackParams = CapturedResultFilterForJNI_CallbackParams;

    // Builds the peer without a router. The other constructor also passes a router to the core
    // template; otherwise the two are alike.
    MultiFrameResultCrossFilterForJNI(CMultiFrameResultCrossFilter* origin, const CallbackParams& params,
                                      RetainedPtr<Data> data)
        : CapturedResultFilterForJNITmpl(origin, std::move(data)), callbackParams(params) {
        this->params = &callbackParams;
        Initialize();
    }
    // Used when Java asked for a router. The same router was also given to the SDK filter that is
    // origin.
    MultiFrameResultCrossFilterForJNI(CMultiFrameResultCrossFilter* origin, const CallbackParams& params,
                                      RetainedPtr<Data> data, COrvantaRouter* router)
        : CapturedResultFilterForJNITmpl(origin, std::move(data), router), callbackParams(params) {
        this->params = &callbackParams;
        Initialize();
    }
    ~MultiFrameResultCrossFilterForJNI() override { Release(); }

    CallbackParams callbackParams;
};

namespace {

// The argument name that every handle check in this file uses in its failure.
constexpr const char* kInstance = "instance";

// The SDK object behind an adapter handle, at the level a native needs; a handle of another kind
// of adapter raises rather than being read as this one.
template <typename T>
T* AdapterAs(jlong instance, const char* kind) {
    // Adapter handles hold the core's table record, so every kind of adapter handle is read back
    // the same way.
    auto* table = CheckHandle<ImageSourceAdapterForJNITable>(instance, kInstance);
    // dynamic_cast gives null when the adapter is of another kind, for example a FileFetcher
    // handle passed to a DirectoryFetcher native.
    auto* target = dynamic_cast<T*>(table->BaseCalls().GetISA());
    // The failure reads, for example, "instance is no directory fetcher".
    if (target == nullptr) throw IllegalArgumentJNIException(std::string("instance is no ") + kind);
    return target;
}

const zembrix_hyx_jni::ImageSourceAdapterForJNIBaseTmpl<CImageSourceAdapter>& AdapterBase(jlong instance) {
    // The same record, seen through its base calls. Callers run the kind check first, as the
    // HasNextImageToFetch natives do.
    return CheckHandle<ImageSourceAdapterForJNITable>(instance, kInstance)->BaseCalls();
}

CProactiveImageSourceAdapter* Proactive(jlong instance) {
    return AdapterAs<CProactiveImageSourceAdapter>(instance, "proactive image source adapter");
}
CDirectoryFetcher* Directory(jlong instance) { return AdapterAs<CDirectoryFetcher>(instance, "directory fetcher"); }
CFileFetcher* File(jlong instance) { return AdapterAs<CFileFetcher>(instance, "file fetcher"); }

CMultiFrameResultCrossFilter* CrossFilter(jlong instance) {
    // Filter handles hold the captured result filter table instead, and its origin is the SDK
    // filter.
    auto* record = CheckHandle<CapturedResultFilterForJNITable>(instance, kInstance);
    // A filter of another kind gives null and the IllegalArgumentJNIException below.
    auto* filter = dynamic_cast<CMultiFrameResultCrossFilter*>(record->origin);
    if (filter == nullptr) throw IllegalArgumentJNIException("instance is no multi-frame result cross filter");
    return filter;
}

// Whether this module makes the peer of the Java object; a null object raises.
bool MakesPeer(JNIEnv* env, jobject thiz, const DelayJNIValue<long>& check) {
    // Checked first, so a null Java object never reaches the ability check.
    CheckNull(thiz, "thiz");
    // The delayed value is read only at this conversion, after the null check.
    const long id = check;
    // False makes the create natives return handle 0 with no peer made.
    const bool makes = zembrix_hyx_jni::CheckIfNeedToCreateCImageSourceAdapter(env, thiz, id);
    CheckPendingException(env);
    return makes;
}

// Java keeps the address of the peer's record.
template <typename Peer>
jlong HandOver(std::unique_ptr<Peer> peer) {
    // The peer is cast up to the table before it becomes the jlong, since the natives read it back
    // as ImageSourceAdapterForJNITable. A derived-to-base cast can shift the address, so both
    // sides must use the same type.
    return PointerToHandle(static_cast<ImageSourceAdapterForJNITable*>(peer.release()));
}

void DestroyAdapter(JNIEnv* env, jlong instance) {
    // Unlike the drawer, IO and processor handles, adapter handles are deleted inside a frame,
    // through DeleteCImageSourceAdapter with the table pointer.
    JNINativeFrame(env, [&] {
        zembrix_hyx_jni::DeleteCImageSourceAdapter(env, HandleToPointer<ImageSourceAdapterForJNITable>(instance));
    });
}

// The mended rule: a null parameter raises before the SDK is called, instead of the default
// parameter being applied with the exception pending.
CPDFReadingParameter PdfParameter(JNIEnv* env, jobject parameter) {
    CheckNull(parameter, "jPDFReadingParameter");
    // Runs only for a non-null parameter, and a failed conversion raises before the SDK setter.
    const CPDFReadingParameter converted = zembrix_hyx_jni::MakeCPDFReadingParameter(env, parameter);
    CheckPendingException(env);
    return converted;
}

std::vector<int> Pages(JNIEnv* env, jintArray pages) {
    // Each jint becomes an int, and an empty array gives an empty vector.
    return ConvertJArrayToCArray(env, pages, [](jint page) { return static_cast<int>(page); });
}

// The SDK takes the page count as int.
int CountOf(const std::vector<int>& pages) { return static_cast<int>(pages.size()); }

} // namespace
} // namespace zembrix_utility_jni

using namespace zembrix_utility_jni;

// --- UtilityModule ---

JNIEXPORT jstring JNICALL Java_com_zembrix_utility_UtilityModule_nativeGetVersion(JNIEnv* env, jclass) {
    // The SDK's version text becomes a new Java string.
    return JNINativeFrame(env, [&] { return NewJavaString(env, zembrix::utility::CUtilityModule::GetVersion()); });
}

// --- ProactiveImageSourceAdapter ---

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                                  jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        // Handle 0 goes back to Java when this module makes no peer for thiz.
        if (!MakesPeer(env, thiz, HL_Ability::checkIfAbleToCreateCProactiveImageSourceAdapter)) return 0;
        // The callback slots are filled while the peer is made. First come the proactive adapter's
        // slots, then SkipInheritedGetImage for this Java object on the same slots.
        auto peer = MakePeer<ProactiveImageSourceAdapterForJNI>(env, thiz, nullptr, [thiz](JNIEnv* e, auto* params) {
            InitProactiveImageSourceAdapterCallbackParams(e, params);
            zembrix_hyx_jni::SkipInheritedGetImage(e, thiz, params);
        });
        // A Java exception left by the filling raises here. The unique_ptr then frees the peer, so
        // no handle is made for it.
        CheckPendingException(env);
        // Ownership passes to Java only after every check has passed.
        return HandOver(std::move(peer));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeDestroyInstance(JNIEnv* env, jclass,
                                                                                                  jlong instance) {
    // The same destroy path serves DirectoryFetcher and FileFetcher.
    DestroyAdapter(env, instance);
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeHasNextImageToFetch(
    JNIEnv* env, jclass, jlong instance) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // Called only for its kind check; its value is not used.
        Proactive(instance);
        return AdapterBase(instance).BaseHasNextImageToFetch() ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeSetImageFetchInterval(
    JNIEnv* env, jclass, jlong instance, jint interval) {
    // The qualified call reaches the SDK's own setter and skips any override.
    JNINativeFrame(env, [&] { Proactive(instance)->CProactiveImageSourceAdapter::SetImageFetchInterval(interval); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeGetImageFetchInterval(
    JNIEnv* env, jclass, jlong instance) {
    // Same, for the getter.
    return JNINativeFrame(
        env, [&]() -> jint { return Proactive(instance)->CProactiveImageSourceAdapter::GetImageFetchInterval(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeStartFetching(JNIEnv* env, jclass,
                                                                                                jlong instance) {
    JNINativeFrame(env, [&] {
        // The kind check comes first, then the base start.
        Proactive(instance);
        AdapterBase(instance).BaseStartFetching();
    });
}

// The fetching thread, joined here, may be the one exiting from inside its callback: then nothing is
// stopped, since nothing would wait for it. Once the JVM exits, it is waited for within the exit's
// bound.
JNIEXPORT void JNICALL Java_com_zembrix_utility_ProactiveImageSourceAdapter_nativeStopFetching(JNIEnv* env, jclass,
                                                                                               jlong instance) {
    JNINativeFrame(env, [&] {
        Proactive(instance);
        // Taken before RunWithinExitBound and captured by value, so the lambda holds no references
        // into this frame.
        const auto* base = &AdapterBase(instance);
        // The handle was checked above, so the plain HandleToPointer reads the same record. Its
        // data is what RunWithinExitBound receives.
        RunWithinExitBound({HandleToPointer<ImageSourceAdapterForJNITable>(instance)->data},
                           [base] { base->BaseStopFetching(); });
    });
}

// --- DirectoryFetcher ---

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                       jobject thiz) {
    return JNINativeFrame(env, [&]() -> jlong {
        // Same path as the proactive adapter's creation, with the directory fetcher's ability id.
        if (!MakesPeer(env, thiz, HL_Ability::checkIfAbleToCreateCDirectoryFetcher)) return 0;
        // Filled with the proactive slots, as for the proactive adapter.
        auto peer = MakePeer<DirectoryFetcherForJNI>(env, thiz, nullptr, [thiz](JNIEnv* e, auto* params) {
            InitProactiveImageSourceAdapterCallbackParams(e, params);
            zembrix_hyx_jni::SkipInheritedGetImage(e, thiz, params);
        });
        // A Java exception left by the filling raises here, and the peer is freed before any
        // handle exists.
        CheckPendingException(env);
        return HandOver(std::move(peer));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeDestroyInstance(JNIEnv* env, jclass,
                                                                                       jlong instance) {
    DestroyAdapter(env, instance);
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeSetDirectory(JNIEnv* env, jclass,
                                                                                    jlong instance,
                                                                                    jstring directoryPath) {
    JNINativeFrame(env, [&] {
        // The kind check comes before the string conversion, so a wrong handle raises first.
        CDirectoryFetcher* fetcher = Directory(instance);
        JNIUTFString directory = MakeInplaceJNIUTFString(env, directoryPath, "directoryPath");
        // Java gave no filter or recursion flag, so the SDK's kDefaultFilter and a non-recursive
        // walk are used. A non-zero code raises UtilityException.
        CheckUtilityCode(fetcher->SetDirectory(directory, CDirectoryFetcher::kDefaultFilter, false));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeSetDirectoryWithFilter(JNIEnv* env, jclass,
                                                                                              jlong instance,
                                                                                              jstring directoryPath,
                                                                                              jstring filter) {
    JNINativeFrame(env, [&] {
        CDirectoryFetcher* fetcher = Directory(instance);
        JNIUTFString directory = MakeInplaceJNIUTFString(env, directoryPath, "directoryPath");
        // Converted after the directory, so a bad directory path is reported before a bad filter.
        JNIUTFString patterns = MakeInplaceJNIUTFString(env, filter, "filter");
        // The walk stays non-recursive in this overload.
        CheckUtilityCode(fetcher->SetDirectory(directory, patterns, false));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeSetDirectoryWithFilterAndRecursive(
    JNIEnv* env, jclass, jlong instance, jstring directoryPath, jstring filter, jboolean recursive) {
    JNINativeFrame(env, [&] {
        CDirectoryFetcher* fetcher = Directory(instance);
        JNIUTFString directory = MakeInplaceJNIUTFString(env, directoryPath, "directoryPath");
        JNIUTFString patterns = MakeInplaceJNIUTFString(env, filter, "filter");
        // Any non-zero jboolean means recursive.
        CheckUtilityCode(fetcher->SetDirectory(directory, patterns, recursive != JNI_FALSE));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeSetPDFReadingParameter(JNIEnv* env, jclass,
                                                                                              jlong instance,
                                                                                              jobject parameter) {
    JNINativeFrame(env, [&] {
        CDirectoryFetcher* fetcher = Directory(instance);
        // PdfParameter raises on null before SetPDFReadingParameter is reached.
        CheckUtilityCode(fetcher->SetPDFReadingParameter(PdfParameter(env, parameter)));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_DirectoryFetcher_nativeSetPages(JNIEnv* env, jclass, jlong instance,
                                                                                jintArray pages) {
    JNINativeFrame(env, [&] {
        CDirectoryFetcher* fetcher = Directory(instance);
        // Converted into a vector that outlives the SDK call.
        const std::vector<int> numbers = Pages(env, pages);
        // An empty page array passes a count of 0.
        CheckUtilityCode(fetcher->SetPages(numbers.data(), CountOf(numbers)));
    });
}

// --- FileFetcher ---

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_FileFetcher_nativeCreateInstance(JNIEnv* env, jclass, jobject thiz,
                                                                                  jobject parameter) {
    return JNINativeFrame(env, [&]() -> jlong {
        // Uses FileFetcher's ability id; handle 0 when no peer is made.
        if (!MakesPeer(env, thiz, HL_Ability::checkIfAbleToCreateCFileFetcher)) return 0;
        // Filled with the core adapter's slots, not the proactive ones, since this peer sits on
        // the core template.
        const auto fill = [thiz](JNIEnv* e, auto* params) {
            zembrix_hyx_jni::InitImageSourceAdapterCallbackParams(e, params);
            zembrix_hyx_jni::SkipInheritedGetImage(e, thiz, params);
        };
        std::unique_ptr<FileFetcherForJNI> peer;
        // A null parameter is no error here, and the peer gets the constructor's default. The
        // setters differ, since there null raises.
        if (parameter != nullptr) {
            const CPDFReadingParameter converted = zembrix_hyx_jni::MakeCPDFReadingParameter(env, parameter);
            // A failed conversion raises before any peer is made.
            CheckPendingException(env);
            peer = MakePeer<FileFetcherForJNI>(env, thiz, nullptr, fill, converted);
        } else {
            peer = MakePeer<FileFetcherForJNI>(env, thiz, nullptr, fill);
        }
        // Covers exceptions left by MakePeer in either branch.
        CheckPendingException(env);
        return HandOver(std::move(peer));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_FileFetcher_nativeDestroyInstance(JNIEnv* env, jclass, jlong instance) {
    // Same destroy path as the other adapters.
    DestroyAdapter(env, instance);
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_FileFetcher_nativeSetFileByPath(JNIEnv* env, jclass, jlong instance,
                                                                                jstring filePath) {
    JNINativeFrame(env, [&] {
        // The kind check comes before the path is read.
        CFileFetcher* fetcher = File(instance);
        JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
        CheckUtilityCode(fetcher->SetFile(path.data()));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_FileFetcher_nativeSetFileByBytes(JNIEnv* env, jclass, jlong instance,
                                                                                 jbyteArray fileBytes) {
    JNINativeFrame(env, [&] {
        CFileFetcher* fetcher = File(instance);
        // The Java bytes are viewed only for the SDK call.
        auto bytes = MakeStandardUniqueArrayViewFromJArray(env, fileBytes, JNI_FALSE);
        const int code = fetcher->SetFile(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()));
        // The view ends before the code is checked, so the Java array is released before any
        // UtilityException is raised.
        bytes.reset();
        CheckUtilityCode(code);
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_FileFetcher_nativeSetFileByImageData(JNIEnv* env, jclass,
                                                                                     jlong instance, jobject image) {
    JNINativeFrame(env, [&] {
        CFileFetcher* fetcher = File(instance);
        // Made by MakeCImageData, not ShareImage, and freed when this lambda ends. A failed
        // conversion raises before SetFile.
        RetainedPtr<CImageData> copy = zembrix_hyx_jni::MakeCImageData(env, image);
        CheckPendingException(env);
        CheckUtilityCode(fetcher->SetFile(copy.get()));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_FileFetcher_nativeSetPDFReadingParameter(JNIEnv* env, jclass,
                                                                                         jlong instance,
                                                                                         jobject parameter) {
    JNINativeFrame(env, [&] {
        CFileFetcher* fetcher = File(instance);
        // Same PdfParameter rule as the directory fetcher.
        CheckUtilityCode(fetcher->SetPDFReadingParameter(PdfParameter(env, parameter)));
    });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_utility_FileFetcher_nativeHasNextImageToFetch(JNIEnv* env, jclass,
                                                                                          jlong instance) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // Used only as a kind check; the answer comes from the base call.
        File(instance);
        return AdapterBase(instance).BaseHasNextImageToFetch() ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_FileFetcher_nativeSetPages(JNIEnv* env, jclass, jlong instance,
                                                                           jintArray pages) {
    JNINativeFrame(env, [&] {
        CFileFetcher* fetcher = File(instance);
        const std::vector<int> numbers = Pages(env, pages);
        // An empty page array passes a count of 0, as for the directory fetcher.
        CheckUtilityCode(fetcher->SetPages(numbers.data(), CountOf(numbers)));
    });
}

// --- MultiFrameResultCrossFilter ---

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeCreateInstance(
    JNIEnv* env, jclass, jobject thiz, jobject jRouter, jint useRouter) {
    return JNINativeFrame(env, [&]() -> jlong {
        // A null Java object raises before the ability check.
        CheckNull(thiz, "thiz");
        const long id = HL_Ability::checkIfAbleToCreateCMultiFrameResultCrossFilter;
        // Uses the pul layer's captured result filter check, not the adapter one.
        const bool makes = zembrix_pul_jni::CheckIfNeedToCreateCCapturedResultFilter(env, thiz, id);
        CheckPendingException(env);
        // Handle 0 when no peer is made here.
        if (!makes) return 0;
        using PeerData = MultiFrameResultCrossFilterForJNI::Data;
        // The peer's data owns the SDK filter that the router is given; it goes first when the
        // data goes.
        class Data : public PeerData {
        public:
            using PeerData::PeerData;
            // Members are destroyed before the base's destructor body runs, so this filter is
            // freed first when the data goes.
            RetainedPtr<CMultiFrameResultCrossFilter> filter;
        };
        // Made before the router lookup, so a failed lookup frees it on the way out.
        RetainedPtr<Data> data = MakePeerData<Data>(env, thiz);
        COrvantaRouter* router = nullptr;
        // jRouter is read only when useRouter is non-zero, and is ignored otherwise.
        if (useRouter != 0) {
            router = zembrix_pul_jni::GetCOrvantaRouter(env, jRouter);
            // A failed router lookup raises before any filter is made.
            CheckPendingException(env);
        }
        // The filter from either constructor is owned by data and freed with delete.
        data->filter = RetainExistPtr(useRouter != 0 ? new CMultiFrameResultCrossFilter(router)
                                                     : new CMultiFrameResultCrossFilter(),
                                      [](CMultiFrameResultCrossFilter* held) { delete held; });
        // The raw pointer is taken before data is moved. It stays valid because data, and with it
        // the filter, lives on inside the peer.
        CMultiFrameResultCrossFilter* origin = data->filter.get();
        // Zero-initialised before the pul layer fills it.
        CapturedResultFilterForJNI_CallbackParams params{};
        zembrix_pul_jni::InitCapturedResultFilterCallbackParams(env, &params);
        // A failed filling raises here, and data then frees the filter.
        CheckPendingException(env);
        // Wraps the derived data as the base data type the peer takes. The derived part, with its
        // filter, is still what is owned.
        RetainedPtr<PeerData> held = StaticWrapRetainer<PeerData>(std::move(data));
        // The router goes to the peer only when it also went to the filter.
        auto peer = useRouter != 0
                        ? std::make_unique<MultiFrameResultCrossFilterForJNI>(origin, params, std::move(held), router)
                        : std::make_unique<MultiFrameResultCrossFilterForJNI>(origin, params, std::move(held));
        // Cast up to the filter table, so CrossFilter and DestroyPeerHandle read back the same
        // address.
        return PointerToHandle(static_cast<CapturedResultFilterForJNITable*>(peer.release()));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeReleaseInstance(JNIEnv*, jclass,
                                                                                                  jlong instance) {
    // Not wrapped in a frame, and it reads the handle as the same filter table type that creation
    // handed over.
    DestroyPeerHandle<CapturedResultFilterForJNITable>(instance);
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeEnableResultCrossVerification(
    JNIEnv* env, jclass, jlong instance, jint types, jboolean enabled) {
    // types goes to the SDK as given, and any non-zero jboolean enables.
    JNINativeFrame(env, [&] { CrossFilter(instance)->EnableResultCrossVerification(types, enabled != JNI_FALSE); });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeIsResultCrossVerificationEnabled(
    JNIEnv* env, jclass, jlong instance, jint type) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // The Java int is cast straight to CapturedResultItemType.
        return CrossFilter(instance)->IsResultCrossVerificationEnabled(
                   static_cast<zembrix::basic_structures::CapturedResultItemType>(type))
                   ? JNI_TRUE
                   : JNI_FALSE;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeEnableResultDeduplication(
    JNIEnv* env, jclass, jlong instance, jint types, jboolean enabled) {
    // types goes to the SDK as given, and any non-zero jboolean enables.
    JNINativeFrame(env, [&] { CrossFilter(instance)->EnableResultDeduplication(types, enabled != JNI_FALSE); });
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeIsResultDeduplicationEnabled(
    JNIEnv* env, jclass, jlong instance, jint type) {
    return JNINativeFrame(env, [&]() -> jboolean {
        // The Java int is cast straight to CapturedResultItemType.
        return CrossFilter(instance)->IsResultDeduplicationEnabled(
                   static_cast<zembrix::basic_structures::CapturedResultItemType>(type))
                   ? JNI_TRUE
                   : JNI_FALSE;
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeSetDuplicateForgetTime(
    JNIEnv* env, jclass, jlong instance, jint types, jint time) {
    // types and time go to the SDK as given, with no check here.
    JNINativeFrame(env, [&] { CrossFilter(instance)->SetDuplicateForgetTime(types, time); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeGetDuplicateForgetTime(
    JNIEnv* env, jclass, jlong instance, jint type) {
    return JNINativeFrame(env, [&]() -> jint {
        // The Java int is cast straight to CapturedResultItemType.
        return CrossFilter(instance)->GetDuplicateForgetTime(
            static_cast<zembrix::basic_structures::CapturedResultItemType>(type));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeSetMaxOverlappingFrames(
    JNIEnv* env, jclass, jlong instance, jint types, jint frames) {
    // types and frames go to the SDK as given, with no check here.
    JNINativeFrame(env, [&] { CrossFilter(instance)->SetMaxOverlappingFrames(types, frames); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeGetMaxOverlappingFrames(
    JNIEnv* env, jclass, jlong instance, jint type) {
    return JNINativeFrame(env, [&]() -> jint {
        // The Java int is cast straight to CapturedResultItemType.
        return CrossFilter(instance)->GetMaxOverlappingFrames(
            static_cast<zembrix::basic_structures::CapturedResultItemType>(type));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_MultiFrameResultCrossFilter_nativeEnableLatestOverlapping(
    JNIEnv* env, jclass, jlong instance, jint types, jboolean enabled) {
    // Same shape as the other enable natives: any non-zero jboolean enables.
    JNINativeFrame(env, [&] { CrossFilter(instance)->EnableLatestOverlapping(types, enabled != JNI_FALSE); });
}
