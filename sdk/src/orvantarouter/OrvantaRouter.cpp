/*
 * Implements the router on top of three pieces: a settings holder of named templates guarded by
 * its own mutex, a process-wide store of model buffers, and the Capturing object that runs
 * continuous capture. Single-shot captures take a copy of the chosen template while the lock is
 * held and then capture with no lock held. A concurrent InitSettings or UpdateSettings therefore
 * cannot change a capture already under way. Input, receivers, filters, listeners and the start,
 * stop, pause and resume calls all go straight to Capturing. Settings text and files pass through
 * the settings namespace, which parses, checks, writes them and builds their messages.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Capture.h"
#include "Capturing.h"
#include "ImageFile.h"
#include "IntermediateResultManager.h"
#include "RouterSettings.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace pul {

namespace {

// Model buffers of the whole process.
class ModelStore {
public:
    // The store is allocated once and never destroyed, so it stays usable while other static
    // objects are being torn down.
    static ModelStore& Instance() {
        static ModelStore& store = *new ModelStore();
        return store;
    }

    // The bytes are copied before the mutex is taken, so a large buffer is not copied while other
    // callers wait on the lock.
    int Append(bool deepLearning, const char* name, const unsigned char* data, int length) {
        if (name == nullptr || data == nullptr) return EC_NULL_POINTER;
        if (*name == '\0' || length <= 0) return EC_PARAMETER_VALUE_INVALID;
        std::vector<unsigned char> bytes(data, data + length);
        std::lock_guard<std::mutex> lock(mutex);
        // Deep-learning buffers and other buffers live in separate maps, so ClearDeepLearning can
        // drop the first kind and keep the second.
        auto& models = deepLearning ? dlModels : otherModels;
        auto [where, inserted] = models.try_emplace(name);
        where->second = std::move(bytes);
        // A new name answers EC_OK. A name already held gets the new bytes in place of the old and
        // answers EC_MODEL_FILE_NOT_FOUND_WARNING.
        return inserted ? EC_OK : EC_MODEL_FILE_NOT_FOUND_WARNING;
    }

    // Only the deep-learning map is emptied; buffers added through AppendModelBuffer stay.
    void ClearDeepLearning() {
        std::lock_guard<std::mutex> lock(mutex);
        dlModels.clear();
    }

    // A name counts as kept if either map holds it. Settings reading uses this to warn about model
    // names that no buffer holds.
    bool Holds(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return dlModels.count(name) != 0 || otherModels.count(name) != 0;
    }

private:
    std::mutex mutex;
    std::map<std::string, std::vector<unsigned char>> dlModels;
    std::map<std::string, std::vector<unsigned char>> otherModels;
};

// Passed to settings::Read as its model lookup.
bool IsModelKept(const std::string& name) { return ModelStore::Instance().Holds(name); }

using codec::FileRead;
using codec::ReadFile;

// The code and message of a file that was not read.
struct FileRefusal {
    int code;
    std::string message;
};

// Maps a failed read to a code and message. Only the too-large case differs by caller: settings
// files pass EC_PARAMETER_VALUE_INVALID with the settings limit text, and image files pass
// EC_IMAGE_READ_FAILED. Any outcome not matched below is reported as file not found.
FileRefusal Refusal(FileRead outcome, const char* path, const std::string& tooLarge, int tooLargeCode) {
    if (outcome == FileRead::kNotRegular) {
        return {EC_FILE_TYPE_NOT_SUPPORTED, std::string("The file type is not supported: ") + path +
                                                " is not a regular file."};
    }
    if (outcome == FileRead::kTooLarge) return {tooLargeCode, std::string("The file ") + path + tooLarge};
    // One code for a file that cannot be read; the message tells why.
    if (outcome == FileRead::kDenied) return {EC_FILE_NOT_FOUND, std::string("The file may not be read: ") + path};
    if (outcome == FileRead::kFailed) return {EC_FILE_NOT_FOUND, std::string("The file cannot be read: ") + path};
    return {EC_FILE_NOT_FOUND, std::string("The file is not found: ") + path};
}

// Opening with "wb" truncates an existing file. The file is closed even after a short write, and
// the result is false if either the write or the close failed.
bool WriteFile(const char* path, const std::string& content) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

// Holds the template list and the name of the capturing template. Reset, Init, Find,
// FindOrCapturing and Select expect the caller to hold mutex. Output and Choose take the lock
// themselves.
class COrvantaRouter::Settings {
public:
    Settings() { Reset(); }

    void Reset() {
        // The capturing template becomes the first built-in one. Reading never yields an empty
        // list, so front() always exists.
        templates = settings::BuiltInTemplates();
        capturing = templates.front().name;
    }

    // settings::Read replaces the templates only on success or on a warning, so an error leaves
    // the old list in place. The message is copied for warnings as well as errors. If the
    // capturing name is missing from the new list, the first template is chosen instead.
    int Init(const std::string& text, char* buffer, int bufferLength) {
        const settings::Outcome outcome = settings::Read(text, IsModelKept, templates);
        if (outcome.code != EC_OK) settings::CopyToBuffer(outcome.message, buffer, bufferLength);
        if (Find(capturing) == nullptr) capturing = templates.front().name;
        return outcome.code;
    }

    // The returned pointer points into templates and stays valid only until the list is replaced
    // or reset, so use it only while the lock is held.
    settings::Template* Find(const std::string& name) {
        for (auto& entry : templates) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }

    // The named template, or the capturing template for a null or empty name.
    settings::Template* FindOrCapturing(const char* name) {
        return Find(name == nullptr || *name == '\0' ? capturing : std::string(name));
    }

    // A null or empty name selects every template.
    bool Select(const char* name, std::vector<const settings::Template*>& selected) {
        if (name == nullptr || *name == '\0') {
            for (const auto& entry : templates) selected.push_back(&entry);
            return true;
        }
        const settings::Template* found = Find(name);
        if (found == nullptr) return false;
        selected.push_back(found);
        return true;
    }

    // The text of the templates that the name selects: EC_TEMPLATE_NAME_INVALID for a name that no
    // template has, EC_PARAMETER_VALUE_INVALID for text too long to be read back.
    int Output(const char* name, bool includeDefaultValues, std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<const settings::Template*> selected;
        if (!Select(name, selected)) return EC_TEMPLATE_NAME_INVALID;
        return settings::Write(selected, includeDefaultValues, text) ? EC_OK : EC_PARAMETER_VALUE_INVALID;
    }

    // A copy of the named template, or of the capturing template for a null or empty name; null
    // for a name that no template has.
    std::unique_ptr<settings::Template> Choose(const char* name) {
        // A copy is returned so the capture can use it after the lock is released, even if the
        // settings are replaced in the meantime.
        std::lock_guard<std::mutex> lock(mutex);
        const settings::Template* chosen = FindOrCapturing(name);
        return chosen != nullptr ? std::make_unique<settings::Template>(*chosen) : nullptr;
    }

    std::mutex mutex;
    std::vector<settings::Template> templates;
    // Always names an existing template: Reset and Init reset it to the first one, and
    // SwitchCapturingTemplate only accepts names that Find locates.
    std::string capturing;
};

namespace {
// Counts routers whose constructor finished and whose destructor has not yet started;
// standin::LiveRouterCount reads it.
std::atomic<long> liveRouters{0};
} // namespace

COrvantaRouter::COrvantaRouter()
    : settings(new Settings), intermediateResultManager(nullptr), bufferedItemsManager(nullptr), capturing(nullptr) {
    // Any of the news below can throw. The members are preset to null, so the handler can delete
    // every member whatever step failed. settings has to be deleted too, because a throwing
    // constructor never runs the destructor.
    try {
        intermediateResultManager = new CIntermediateResultManager;
        bufferedItemsManager = new CBufferedItemsManager;
        capturing = new Capturing(this);
        ++liveRouters;
    } catch (...) {
        delete bufferedItemsManager;
        delete intermediateResultManager;
        delete settings;
        throw;
    }
}

// Capturing goes first: its threads read nothing of the settings, but its callbacks may still run,
// and they reach the managers.
COrvantaRouter::~COrvantaRouter() {
    // The count drops first, before any member is destroyed.
    --liveRouters;
    delete capturing;
    delete bufferedItemsManager;
    delete intermediateResultManager;
    delete settings;
}

CIntermediateResultManager* COrvantaRouter::GetIntermediateResultManager() { return intermediateResultManager; }

CBufferedItemsManager* COrvantaRouter::GetBufferedItemsManager() { return bufferedItemsManager; }

int COrvantaRouter::InitSettings(const char* content, char* errorMsgBuffer, int errorMsgBufferLen) {
    if (content == nullptr) {
        settings::CopyToBuffer("The settings text is null.", errorMsgBuffer, errorMsgBufferLen);
        return EC_NULL_POINTER;
    }
    // Measured only as far as the limit: past it, the text is neither read further nor copied.
    const std::size_t length = strnlen(content, standin::kMaxSettingsBytes + 1);
    if (settings::IsTooLong(length)) {
        settings::CopyToBuffer("The settings text" + settings::TooLong(), errorMsgBuffer, errorMsgBufferLen);
        return EC_PARAMETER_VALUE_INVALID;
    }
    // Exactly the measured bytes are copied, so a longer input is never read past the limit.
    const std::string text(content, length);
    // The lock is taken only after the text has been measured and copied, so other callers are not
    // kept waiting for that work.
    std::lock_guard<std::mutex> lock(settings->mutex);
    return settings->Init(text, errorMsgBuffer, errorMsgBufferLen);
}

int COrvantaRouter::InitSettingsFromFile(const char* filePath, char* errorMsgBuffer, int errorMsgBufferLen) {
    if (filePath == nullptr) {
        settings::CopyToBuffer("The file path is null.", errorMsgBuffer, errorMsgBufferLen);
        return EC_NULL_POINTER;
    }
    std::string content;
    // ReadFile refuses files past kMaxSettingsBytes, the same limit that InitSettings applies to
    // text.
    const FileRead read = ReadFile(filePath, standin::kMaxSettingsBytes, content);
    if (read != FileRead::kRead) {
        const FileRefusal refusal = Refusal(read, filePath, settings::TooLong(), EC_PARAMETER_VALUE_INVALID);
        settings::CopyToBuffer(refusal.message, errorMsgBuffer, errorMsgBufferLen);
        return refusal.code;
    }
    std::lock_guard<std::mutex> lock(settings->mutex);
    return settings->Init(content, errorMsgBuffer, errorMsgBufferLen);
}

char* COrvantaRouter::OutputSettings(const char* templateName, bool includeDefaultValues, int* errorCode) {
    std::string text;
    // Output takes the settings lock itself, so no lock is taken here.
    const int code = settings->Output(templateName, includeDefaultValues, text);
    if (code != EC_OK) {
        if (errorCode != nullptr) *errorCode = code;
        return nullptr;
    }
    // The copy comes from malloc because FreeString releases it with free; the caller must free it
    // that way.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) {
        if (errorCode != nullptr) *errorCode = EC_NO_MEMORY;
        return nullptr;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    if (errorCode != nullptr) *errorCode = EC_OK;
    return copy;
}

int COrvantaRouter::OutputSettingsToFile(const char* templateName, const char* filePath, bool includeDefaultValues) {
    if (filePath == nullptr) return EC_NULL_POINTER;
    std::string text;
    // Text that could not be read back leaves the file as it was.
    if (const int code = settings->Output(templateName, includeDefaultValues, text)) return code;
    return WriteFile(filePath, text) ? EC_OK : EC_FILE_SAVE_FAILED;
}

int COrvantaRouter::ResetSettings() {
    std::lock_guard<std::mutex> lock(settings->mutex);
    settings->Reset();
    return EC_OK;
}

int COrvantaRouter::GetParameterTemplateCount() {
    std::lock_guard<std::mutex> lock(settings->mutex);
    return static_cast<int>(settings->templates.size());
}

int COrvantaRouter::GetParameterTemplateName(int index, char* nameBuffer, int nameBufferLen) {
    if (nameBuffer == nullptr) return EC_NULL_POINTER;
    std::lock_guard<std::mutex> lock(settings->mutex);
    // The bounds are checked under the lock, because Init or Reset may change the count between
    // calls.
    if (index < 0 || static_cast<std::size_t>(index) >= settings->templates.size()) return EC_INDEX_INVALID;
    settings::CopyToBuffer(settings->templates[static_cast<std::size_t>(index)].name, nameBuffer, nameBufferLen);
    return EC_OK;
}

int COrvantaRouter::SwitchCapturingTemplate(const char* templateName, char* errorMsgBuffer, int errorMsgBufferLen) {
    if (templateName == nullptr) {
        settings::CopyToBuffer("The template name is null.", errorMsgBuffer, errorMsgBufferLen);
        return EC_NULL_POINTER;
    }
    std::lock_guard<std::mutex> lock(settings->mutex);
    if (settings->Find(templateName) == nullptr) {
        settings::CopyToBuffer(std::string("The template \"") + templateName + "\" is not found.", errorMsgBuffer,
                               errorMsgBufferLen);
        return EC_TEMPLATE_NAME_INVALID;
    }
    // Captures and StartCapturing given a null or empty name use this template from now on.
    settings->capturing = templateName;
    return EC_OK;
}

int COrvantaRouter::GetSimplifiedSettings(const char* templateName, tagSimplifiedOrvantaSettings* simplified) {
    if (simplified == nullptr) return EC_NULL_POINTER;
    std::lock_guard<std::mutex> lock(settings->mutex);
    const settings::Template* chosen = settings->FindOrCapturing(templateName);
    if (chosen == nullptr) return EC_TEMPLATE_NAME_INVALID;
    *simplified = settings::ValuesOf(*chosen).simplified;
    return EC_OK;
}

int COrvantaRouter::UpdateSettings(const char* templateName, const tagSimplifiedOrvantaSettings* simplified,
                                   char* errorMsgBuffer, int errorMsgBufferLen) {
    if (simplified == nullptr) {
        settings::CopyToBuffer("The simplified settings are null.", errorMsgBuffer, errorMsgBufferLen);
        return EC_NULL_POINTER;
    }
    std::lock_guard<std::mutex> lock(settings->mutex);
    settings::Template* chosen = settings->FindOrCapturing(templateName);
    if (chosen == nullptr) {
        settings::CopyToBuffer(std::string("The template \"") + (templateName != nullptr ? templateName : "") +
                                   "\" is not found.",
                               errorMsgBuffer, errorMsgBufferLen);
        return EC_TEMPLATE_NAME_INVALID;
    }
    // Update works on copies and changes the template only when every check passes.
    const settings::Outcome outcome = settings::Update(*chosen, *simplified);
    if (outcome.code != EC_OK) settings::CopyToBuffer(outcome.message, errorMsgBuffer, errorMsgBufferLen);
    return outcome.code;
}

namespace {

CCapturedResult* MissingTemplate(const char* name) {
    return capture::MakeErrorResult(EC_TEMPLATE_NAME_INVALID, std::string("The template \"") + name + "\" is not found.");
}

capture::IntermediateResultObserver* Observer(CIntermediateResultManager* manager) {
    return IntermediateResultManagerAccess::ObserverOf(manager);
}

// The first result of a capture that answers one per page.
CCapturedResult* First(std::vector<CCapturedResult*> results) {
    // Results after the first are released, so a single-page call still owns exactly one result.
    // results must hold at least one entry.
    for (std::size_t index = 1; index < results.size(); ++index) results[index]->Release();
    return results.front();
}

std::vector<CCapturedResult*> CaptureFile(const char* filePath, const settings::Template& chosen, bool allPages,
                                          capture::IntermediateResultObserver* observer) {
    // Errors come back as a one-element vector, so First and MakeResultArray handle success and
    // failure the same way.
    if (filePath == nullptr) return {capture::MakeErrorResult(EC_NULL_POINTER, "The file path is null.")};
    std::string content;
    const FileRead read = ReadFile(filePath, standin::kMaxCaptureFileBytes, content);
    if (read != FileRead::kRead) {
        const FileRefusal refusal =
            Refusal(read, filePath, " is larger than an image file may be (1 GiB).", EC_IMAGE_READ_FAILED);
        return {capture::MakeErrorResult(refusal.code, refusal.message)};
    }
    return capture::CaptureEncoded(reinterpret_cast<const unsigned char*>(content.data()), content.size(), filePath,
                                   chosen, allPages, observer);
}

std::vector<CCapturedResult*> CaptureBytes(const unsigned char* fileBytes, int fileSize,
                                           const settings::Template& chosen, bool allPages,
                                           capture::IntermediateResultObserver* observer) {
    if (fileBytes == nullptr) return {capture::MakeErrorResult(EC_NULL_POINTER, "The file bytes are null.")};
    // A size of zero or less is passed as 0, and the source has no path, so nullptr takes its
    // place.
    return capture::CaptureEncoded(fileBytes, fileSize > 0 ? static_cast<std::size_t>(fileSize) : 0, nullptr, chosen,
                                   allPages, observer);
}

} // namespace

CCapturedResult* COrvantaRouter::Capture(const char* filePath, const char* templateName) {
    const auto chosen = settings->Choose(templateName);
    if (chosen == nullptr) return MissingTemplate(templateName);
    // allPages is false, so only the first page's result is kept.
    return First(CaptureFile(filePath, *chosen, false, Observer(intermediateResultManager)));
}

CCapturedResult* COrvantaRouter::Capture(const unsigned char* fileBytes, int fileSize, const char* templateName) {
    const auto chosen = settings->Choose(templateName);
    if (chosen == nullptr) return MissingTemplate(templateName);
    return First(CaptureBytes(fileBytes, fileSize, *chosen, false, Observer(intermediateResultManager)));
}

CCapturedResult* COrvantaRouter::Capture(const basic_structures::CImageData* imageData, const char* templateName) {
    const auto chosen = settings->Choose(templateName);
    if (chosen == nullptr) return MissingTemplate(templateName);
    // Raw image data has no pages, so its result is returned directly.
    return capture::CaptureImage(imageData, *chosen, Observer(intermediateResultManager));
}

CCapturedResultArray* COrvantaRouter::CaptureMultiPages(const char* filePath, const char* templateName) {
    const auto chosen = settings->Choose(templateName);
    // Even a missing template produces an array, holding a single error result.
    if (chosen == nullptr) return capture::MakeResultArray({MissingTemplate(templateName)});
    return capture::MakeResultArray(CaptureFile(filePath, *chosen, true, Observer(intermediateResultManager)));
}

CCapturedResultArray* COrvantaRouter::CaptureMultiPages(const unsigned char* fileBytes, int fileSize,
                                                        const char* templateName) {
    const auto chosen = settings->Choose(templateName);
    if (chosen == nullptr) return capture::MakeResultArray({MissingTemplate(templateName)});
    return capture::MakeResultArray(
        CaptureBytes(fileBytes, fileSize, *chosen, true, Observer(intermediateResultManager)));
}

int COrvantaRouter::SetInput(basic_structures::CImageSourceAdapter* adapter) { return capturing->SetInput(adapter); }

basic_structures::CImageSourceAdapter* COrvantaRouter::GetInput() { return capturing->GetInput(); }

int COrvantaRouter::AddResultReceiver(CCapturedResultReceiver* receiver) { return capturing->Add(receiver); }

int COrvantaRouter::RemoveResultReceiver(CCapturedResultReceiver* receiver) { return capturing->Remove(receiver); }

int COrvantaRouter::AddResultFilter(CCapturedResultFilter* filter) { return capturing->Add(filter); }

int COrvantaRouter::RemoveResultFilter(CCapturedResultFilter* filter) { return capturing->Remove(filter); }

int COrvantaRouter::AddCaptureStateListener(CCaptureStateListener* listener) { return capturing->Add(listener); }

int COrvantaRouter::RemoveCaptureStateListener(CCaptureStateListener* listener) { return capturing->Remove(listener); }

int COrvantaRouter::AddImageSourceStateListener(CImageSourceStateListener* listener) {
    return capturing->Add(listener);
}

int COrvantaRouter::RemoveImageSourceStateListener(CImageSourceStateListener* listener) {
    return capturing->Remove(listener);
}

int COrvantaRouter::StartCapturing(const char* templateName, bool waitForThreadExit, char* errorMsgBuffer,
                                   int errorMsgBufferLen) {
    const auto chosen = settings->Choose(templateName);
    if (chosen == nullptr) {
        settings::CopyToBuffer(std::string("The template \"") + templateName + "\" is not found.", errorMsgBuffer,
                               errorMsgBufferLen);
        return EC_TEMPLATE_NAME_INVALID;
    }
    std::string message;
    // Capturing gets a copy of the template, so later settings changes do not reach a capture that
    // is already running.
    const int code = capturing->Start(*chosen, waitForThreadExit, message);
    if (code != EC_OK) settings::CopyToBuffer(message, errorMsgBuffer, errorMsgBufferLen);
    return code;
}

void COrvantaRouter::StopCapturing(bool waitForRemainingTasks, bool waitForThreadExit) {
    capturing->Stop(waitForRemainingTasks, waitForThreadExit);
}

void COrvantaRouter::PauseCapturing() { capturing->Pause(); }

void COrvantaRouter::ResumeCapturing() { capturing->Resume(); }

// The thread count is ignored.
void COrvantaRouter::SetGlobalIntraOpNumThreads(int) {}

// Pairs with the malloc in OutputSettings.
void COrvantaRouter::FreeString(char* content) { std::free(content); }

int COrvantaRouter::AppendDLModelBuffer(const char* modelName, const unsigned char* modelBuffer, int modelBufferLength,
                                        int) {
    return ModelStore::Instance().Append(true, modelName, modelBuffer, modelBufferLength);
}

int COrvantaRouter::ClearDLModelBuffers() {
    ModelStore::Instance().ClearDeepLearning();
    return EC_OK;
}

int COrvantaRouter::AppendModelBuffer(const char* modelName, const unsigned char* modelBuffer, int modelBufferLength,
                                      int) {
    return ModelStore::Instance().Append(false, modelName, modelBuffer, modelBufferLength);
}

} // namespace pul

namespace standin {
// Reads the router count kept by the COrvantaRouter constructor and destructor.
long LiveRouterCount() { return pul::liveRouters.load(); }
} // namespace standin

} // namespace zembrix
