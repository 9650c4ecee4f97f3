// Router library of the Zembrix SDK stand-in.
#pragma once

#include <cstddef>

#include "ZembrixBarcodeReader.h"
#include "ZembrixCore.h"
#include "ZembrixDocumentNormalizer.h"
#include "ZembrixLabelRecognizer.h"
#include "ZembrixOrvantaRouterCallbacks.h"
#include "ZembrixOrvantaRouterResult.h"

// The router's simplified settings, 4696 bytes in a layout the SDK fixes, with the simplified
// settings of the barcode, label and document tasks as blocks of their own.
typedef struct tagSimplifiedOrvantaSettings {
    int outputOriginalImage;
    zembrix::basic_structures::CQuadrilateral roi;
    int roiMeasuredInPercentage;
    int maxParallelTasks;
    int timeout;
    tagSimplifiedBarcodeReaderSettings barcodeSettings;
    tagSimplifiedLabelRecognizerSettings labelSettings;
    int minImageCaptureInterval;
    SimplifiedDocumentNormalizerSettings documentSettings;
    char reserved[1440];
} SimplifiedOrvantaSettings;
static_assert(sizeof(tagSimplifiedOrvantaSettings) == 4696, "fixed by the SDK");
static_assert(offsetof(tagSimplifiedOrvantaSettings, barcodeSettings) == 52 &&
                  offsetof(tagSimplifiedOrvantaSettings, labelSettings) == 980 &&
                  offsetof(tagSimplifiedOrvantaSettings, documentSettings) == 2652,
              "fixed by the SDK");

namespace zembrix {
namespace pul {

class CCapturedResult;
class CCapturedResultArray;
class CCapturedResultReceiver;
class CCapturedResultFilter;
class CBufferedItemsManager;

// The router's intermediate-result manager: the receivers of the intermediate results of every
// capture of the router, and the original images of those captures. Owned by its router.
//
// A receiver gets, for each image a capture reads, the units whose type its observation parameters
// observe of the tasks they observe (a task is observed once added: "task-<template name>" for the
// router's captures), each through the typed callback of its type, then the task's and the target
// region's results of each section, when it observes the task. Receivers are called as the
// router's other receivers are: registering one twice registers it once, and once
// RemoveResultReceiver returns, the manager no longer calls it (except for a call already running
// on the calling thread). A null receiver answers EC_NULL_POINTER.
//
// A capture makes only the units that some receiver observing its task observes (besides a few
// that cost nothing), and holds the large ones one after the other while it makes them.
//
// While a receiver is registered, the manager keeps the original image of each capture, by the
// hash id its units carry, for the eight most recent images, or as many of the most recent as
// 256 MiB of pixels hold (a larger image is not kept). Those images are shared with the captures'
// results and units; nothing changes them.
class ZEMBRIX_API CIntermediateResultManager {
public:
    CIntermediateResultManager(const CIntermediateResultManager&) = delete;
    CIntermediateResultManager& operator=(const CIntermediateResultManager&) = delete;

    int AddResultReceiver(CIntermediateResultReceiver* receiver);
    int RemoveResultReceiver(CIntermediateResultReceiver* receiver);
    // The image, which the manager keeps owning, until newer images replace it (see above) or the
    // router goes, and for the calling thread at least until it asks any manager again or ends;
    // null for a null or unknown hash id. Do not change it.
    basic_structures::CImageData* GetOriginalImage(const char* imageHashId);

    class State;

private:
    friend class COrvantaRouter;
    friend struct IntermediateResultManagerAccess;
    CIntermediateResultManager();
    ~CIntermediateResultManager();
    State* state;
};

// The router's buffered-items manager: how many items label recognition buffers across frames,
// and those items. Owned by its router.
class ZEMBRIX_API CBufferedItemsManager {
public:
    CBufferedItemsManager(const CBufferedItemsManager&) = delete;
    CBufferedItemsManager& operator=(const CBufferedItemsManager&) = delete;

    // At most this many items, 30 until set; a negative count changes nothing.
    void SetMaxBufferedItems(int count);
    int GetMaxBufferedItems() const;
    // The set of the buffered character items, which the manager keeps owning. The stand-in
    // recognises no characters: its set stays empty.
    nio::CBufferedCharacterItemSet* GetBufferedCharacterItemSet() const;

private:
    friend class COrvantaRouter;
    CBufferedItemsManager();
    ~CBufferedItemsManager();
    class State;
    State* state;
};

class ZEMBRIX_API COrvantaRouterModule {
public:
    static const char* GetVersion();
};

// A router and its settings templates.
//
// Settings are JSON text: an object whose "Templates" array holds one object per template.
// A template has a non-empty "Name" of at most 1023 bytes without U+0000 (unique in the text) and
// may set these parameters:
//   "Timeout"                  integer >= 0, default 10000: the milliseconds that the work on one
//                              image or page may take, from its reading on; an image or page whose
//                              tasks end after that gives a result with EC_TIMEOUT and without what
//                              those tasks found (0 allows no time at all). It bounds each page of a
//                              document on its own, not the whole document: every page is read
//   "MaxParallelTasks"         integer >= 0, default 4: worker threads of continuous capturing
//   "OutputOriginalImage"      0 or 1, default 0: with 1 every captured result holds the image
//                              the capture ran on as an original-image item
//   "MinImageCaptureInterval"  integer >= 0, default 0: milliseconds between two images that
//                              continuous capturing takes from its source
//   "RegionOfInterest"         where barcodes are read, an object of
//       "Points"               8 integers (no fewer), x and y of four corners, default the whole image
//                              [0, 0, 100, 0, 100, 100, 0, 100]
//       "MeasuredInPercentage" 0 or 1, default 1: the points are percent of the width and height
//                              (0 to 100) or pixels (>= 0)
//       "Id"                   integer, default 0
//   "BarcodeReaderSettings"    an object of
//       "BarcodeFormatIds"     an array of format names ("BF_ALL", "BF_ONED", "BF_QR_CODE", ...)
//                              or a 64-bit mask, default ["BF_ALL"]: the formats decoded
//       "ExpectedBarcodesCount" integer >= 0, default 0: at most this many barcodes (0: any)
//       "GrayscaleTransformationModes", "GrayscaleEnhancementModes", "LocalizationModes"
//                              up to 8 integers each, "DeblurModes" up to 10, default all 0;
//                              kept, not used by the stand-in
//       "MinResultConfidence"  0 to 100, default 0: barcodes of lower confidence are dropped
//       "MinBarcodeTextLength" integer >= 0, default 0: barcodes of fewer characters are dropped
//       "BarcodeTextRegExPattern" text of at most 255 bytes, default "": barcodes whose whole
//                              text does not match this regular expression (RE2) are dropped
//       "MaxThreadsInOneTask"  integer >= 0, default 4; kept, not used by the stand-in
//       "ScaleDownThreshold"   integer >= 0, default 2300: a region whose shorter side is longer
//                              is scaled down to it before decoding (0: never)
//       "Code39ExtendedMode"   0 or 1, default 0: Code 39 read as full ASCII
//       "EanUpcAddOn"          "Ignore", "Read" or "Require", default "Ignore": the 2 or 5 digit
//                              add-on of EAN and UPC codes, left unread, read when it is there
//                              (its digits join the text after a space) or required
//   "LabelRecognizerSettings"  an object of "GrayscaleTransformationModes",
//                              "GrayscaleEnhancementModes" (up to 8 integers), "CharacterModelName"
//                              (at most 63 bytes), "LineStringRegExPattern" (at most 1023 bytes),
//                              "MaxThreadsInOneTask" and "ScaleDownThreshold" (as above); kept
//   "DocumentNormalizerSettings" an object of "GrayscaleTransformationModes",
//                              "GrayscaleEnhancementModes" (up to 8 integers), "ColourMode",
//                              "PageSize" (up to 2 integers >= 0), "Brightness" and "Contrast"
//                              (-100 to 100), "MaxThreadsInOneTask", "ScaleDownThreshold",
//                              "MinQuadrilateralAreaRatio" (0 to 100), "ExpectedDocumentsCount"
//                              (>= 0); kept
//   "ModelNames"               array of model names the template needs, default []; a name is
//                              not empty and holds no U+0000
// The simplified settings are a view of these parameters: GetSimplifiedSettings reads them and
// UpdateSettings writes every one of them that the structure holds, as set explicitly; the others
// ("Code39ExtendedMode", "EanUpcAddOn", "ModelNames") stay as they are.
// A new router holds the built-in templates "Default", "ReadBarcodes", "ReadTextLines" and
// "NormalizeDocument", and the first template of its set is the capturing template.
//
// InitSettings and InitSettingsFromFile replace the whole template set, or change nothing on
// an error. Settings text holds at most 16 MiB, and no NUL byte; InitSettingsFromFile reads only a
// regular file. They answer two warnings, with which the settings are still taken:
//   EC_UNSUPPORTED_JSON_KEY_WARNING   a key that is not listed above (the key is dropped);
//   EC_MODEL_FILE_NOT_FOUND_WARNING   a name in "ModelNames" that no model buffer holds.
// When both occur, the one met first in the text is answered. Every non-zero answer writes a
// NUL-terminated message into the caller's buffer, cut at a whole UTF-8 character.
class ZEMBRIX_API COrvantaRouter {
public:
    COrvantaRouter();
    ~COrvantaRouter();
    COrvantaRouter(const COrvantaRouter&) = delete;
    COrvantaRouter& operator=(const COrvantaRouter&) = delete;

    int InitSettings(const char* content, char* errorMsgBuffer = nullptr, int errorMsgBufferLen = 0);
    int InitSettingsFromFile(const char* filePath, char* errorMsgBuffer = nullptr, int errorMsgBufferLen = 0);
    // The settings of one template, or of all templates for a null or empty name, as JSON text
    // that InitSettings takes back; with includeDefaultValues every parameter is written, else
    // only those set explicitly. Free the text with FreeString; null on an error. Text longer than
    // settings may be (16 MiB) is not made, nor written: EC_PARAMETER_VALUE_INVALID.
    char* OutputSettings(const char* templateName, bool includeDefaultValues = false, int* errorCode = nullptr);
    int OutputSettingsToFile(const char* templateName, const char* filePath, bool includeDefaultValues = false);
    // Back to the built-in templates.
    int ResetSettings();
    int GetParameterTemplateCount();
    // Writes the name of the template at `index`, cut at a whole character to fit.
    int GetParameterTemplateName(int index, char* nameBuffer, int nameBufferLen);
    int SwitchCapturingTemplate(const char* templateName, char* errorMsgBuffer = nullptr, int errorMsgBufferLen = 0);
    // The simplified settings of the named template, or of the capturing template for a null or
    // empty name. EC_TEMPLATE_NAME_INVALID for a name no template has, EC_NULL_POINTER without a
    // structure; the structure is written only on success.
    int GetSimplifiedSettings(const char* templateName, tagSimplifiedOrvantaSettings* settings);
    // Changes the named template (the capturing template for a null or empty name) to the given
    // simplified settings. A value out of range, a text that is not NUL-terminated in its field or
    // not UTF-8, or a pattern that does not compile answers EC_PARAMETER_VALUE_INVALID with a
    // message and changes nothing.
    int UpdateSettings(const char* templateName, const tagSimplifiedOrvantaSettings* settings,
                       char* errorMsgBuffer = nullptr, int errorMsgBufferLen = 0);

    // Captures run the named template, or the capturing template for a null or empty name. Each
    // answers a new result (or array) carrying one reference for the caller, also when the
    // capture fails: the result then carries the error code and message and no items.
    //
    // Files and bytes are decoded from PNG, JPEG, BMP, TIFF or GIF (its first frame), or are PDF
    // documents whose pages are rendered at 300 dpi as IPF_RGB_888 (the format is told by the
    // leading bytes, not by the file name). A decoded image holds IPF_GRAYSCALED pixels when the source has
    // one colour channel and no alpha, IPF_RGB_888 (bytes R, G, B) for colour without alpha, and
    // IPF_ARGB_8888 (bytes A, R, G, B; alpha not premultiplied) otherwise; 8 bits per channel,
    // rows top to bottom with no padding, orientation 0. Its tag is a CFileImageTag with the file's
    // path (none for bytes), the page number counted from 0 and the number of pages. The result
    // has the image's tag, an identity rotation matrix and a hash id of the pixels.
    //
    // Errors: EC_NULL_POINTER (no path, no bytes, no image), EC_FILE_NOT_FOUND (a file that
    // cannot be read; the message tells one that is not found from one that may not be read and
    // one whose read failed), EC_FILE_TYPE_NOT_SUPPORTED (bytes of no format above, or a path that is no
    // regular file), EC_IMAGE_READ_FAILED (a damaged or truncated image, one of more pixels than
    // the stand-in takes, a file over 1 GiB), EC_PARAMETER_VALUE_INVALID (an image whose sizes do
    // not fit its bytes), EC_TEMPLATE_NAME_INVALID (no template of that name).
    //
    // Capture of a file or bytes reads the first page; CaptureMultiPages answers one result per
    // page, in page order, or a single result carrying the error when the input cannot be read at
    // all. Every page is read, however many (the template's "Timeout" bounds each page's work on
    // its own): pages are decoded one at a time, and each goes once captured unless its result keeps
    // it. With "OutputOriginalImage", the results keep their pages while these fit the capture's byte
    // budget (512 MiB, ZembrixOrvantaRouterStandIn.h); a page past it is read all the same, and its
    // result (EC_OK) holds no original-image item and says why in its message. A page that cannot
    // be read, and a break in the file after the last page it reaches, each give a result carrying
    // the error. Capture of an image reads it during the call only; its result has a copy of the
    // image's tag.
    CCapturedResult* Capture(const char* filePath, const char* templateName = "");
    CCapturedResult* Capture(const unsigned char* fileBytes, int fileSize, const char* templateName = "");
    CCapturedResult* Capture(const basic_structures::CImageData* imageData, const char* templateName = "");
    CCapturedResultArray* CaptureMultiPages(const char* filePath, const char* templateName = "");
    CCapturedResultArray* CaptureMultiPages(const unsigned char* fileBytes, int fileSize,
                                            const char* templateName = "");

    // Continuous capturing. The router borrows the image source, receivers, filters and listeners
    // it is given: each must stay alive until it is removed (or replaced, for the image source),
    // and once a removal returns the router no longer calls it, except for a call already running
    // on the calling thread (a callback removing its own object). Registering an object twice
    // registers it once; removing one that is not registered does nothing. A null argument answers
    // EC_NULL_POINTER, except for SetInput, where it takes the input away.
    //
    // StartCapturing fetches images from the input on a fetching thread and captures them, with
    // the named template (or the capturing template), on as many worker threads as the template's
    // "MaxParallelTasks" (4 when it is absent or 0), leaving "MinImageCaptureInterval"
    // milliseconds at least between two fetches. Each result goes through the filters, then to
    // every receiver on the worker thread that made it: OnCapturedResultReceived, then the typed
    // callbacks of the result's parts. An image the capture cannot read is reported to the input's
    // error listener, and its result (carrying the error) still reaches the receivers. When the
    // input has no image and HasNextImageToFetch answers false, the image source is exhausted:
    // the remaining images are captured and capturing stops by itself. With
    // `waitForThreadExit`, StartCapturing returns only when capturing has stopped. Errors:
    // EC_NULL_POINTER (no input), EC_TEMPLATE_NAME_INVALID, EC_CAPTURING_RUNNING; each writes its
    // message into the buffer.
    //
    // StopCapturing drops the images not yet captured unless `waitForRemainingTasks`, and with
    // `waitForThreadExit` waits for the threads of the run it stopped to end (not for a run started
    // meanwhile). Called from inside a callback of any SDK object, neither waits for threads, since
    // they may be waiting for that callback: a stop returns at once, and a start that finds the run
    // before still stopping returns EC_OK at once and is kept until that run has stopped; its last
    // thread then starts the new run (a later stop drops a start so kept; one that finds no input
    // then fails, and the receivers get a result carrying what the start would have answered:
    // EC_NULL_POINTER and its message). Outside callbacks a start waits for a run that is
    // stopping. Capture states reach the capture-state listeners from the thread that changes them
    // (CSS_STOPPED from the last of the router's threads to end), image source states from the
    // fetching thread.
    int SetInput(basic_structures::CImageSourceAdapter* adapter);
    basic_structures::CImageSourceAdapter* GetInput();
    int AddResultReceiver(CCapturedResultReceiver* receiver);
    int RemoveResultReceiver(CCapturedResultReceiver* receiver);
    // Also calls the filter's Init with this router.
    int AddResultFilter(CCapturedResultFilter* filter);
    int RemoveResultFilter(CCapturedResultFilter* filter);
    int AddCaptureStateListener(CCaptureStateListener* listener);
    int RemoveCaptureStateListener(CCaptureStateListener* listener);
    int AddImageSourceStateListener(CImageSourceStateListener* listener);
    int RemoveImageSourceStateListener(CImageSourceStateListener* listener);
    int StartCapturing(const char* templateName = "", bool waitForThreadExit = false, char* errorMsgBuffer = nullptr,
                       int errorMsgBufferLen = 0);
    void StopCapturing(bool waitForRemainingTasks = true, bool waitForThreadExit = true);
    // While paused nothing is fetched; images already fetched are still captured.
    void PauseCapturing();
    void ResumeCapturing();
    // Kept for the stand-in's tasks, which run on one thread each.
    static void SetGlobalIntraOpNumThreads(int intraOpNumThreads);

    static void FreeString(char* content);

    // Model buffers are kept by name for the whole process, deep-learning models apart from
    // the others. A buffer under a name that is already kept replaces the older one and the
    // call answers EC_MODEL_FILE_NOT_FOUND_WARNING. The stand-in does not use the last argument.
    static int AppendDLModelBuffer(const char* modelName, const unsigned char* modelBuffer, int modelBufferLength,
                                   int maxModelInstances);
    static int ClearDLModelBuffers();
    static int AppendModelBuffer(const char* modelName, const unsigned char* modelBuffer, int modelBufferLength,
                                 int maxModelInstances);

    // The router's managers; they live as long as the router.
    CIntermediateResultManager* GetIntermediateResultManager();
    CBufferedItemsManager* GetBufferedItemsManager();

private:
    class Settings;
    Settings* settings;
    CIntermediateResultManager* intermediateResultManager;
    CBufferedItemsManager* bufferedItemsManager;
    class Capturing;
    Capturing* capturing;
};

} // namespace pul
} // namespace zembrix
