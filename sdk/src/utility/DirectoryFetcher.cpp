#include <fnmatch.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "CodeOf.h"
#include "FilePages.h"
#include "ImageDecoder.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixStandInCallGate.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

using basic_structures::CImageData;
using basic_structures::CPDFReadingParameter;

namespace fs = std::filesystem;

namespace {

// The patterns of a filter: split at ';', spaces around each dropped, empty ones skipped.
std::vector<std::string> Patterns(const char* filter) {
    std::vector<std::string> patterns;
    std::string text(filter);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && text[first] == ' ') ++first;
        while (last > first && text[last - 1] == ' ') --last;
        if (last > first) patterns.push_back(text.substr(first, last - first));
        start = end + 1;
    }
    return patterns;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
}

// The matching regular files below `root`, as paths relative to it, in path order. Entries that
// cannot be read are left out.
std::vector<fs::path> List(const fs::path& root, const std::vector<std::string>& patterns, bool recursive) {
    std::vector<fs::path> found;
    std::error_code error;
    const auto consider = [&](const fs::directory_entry& entry) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && Matches(patterns, entry.path().filename().string())) {
            found.push_back(entry.path().lexically_relative(root));
        }
    };
    if (recursive) {
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) consider(*it);
    } else {
        fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) consider(*it);
    }
    // Component by component, so that a folder's files stay together.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

class CDirectoryFetcher::Files {
public:
    // Guards the state below, never held while a file is opened or a page read: the fetcher's other
    // calls answer meanwhile.
    mutable std::mutex mutex;
    // One FetchImage at a time reads.
    std::mutex fetching;
    std::vector<std::string> paths;
    std::size_t nextFile = 0;
    std::vector<int> selection;
    CPDFReadingParameter parameter;
    // Raised whenever the directory is set: what is being opened or read of the files before is
    // cut short and dropped.
    std::atomic<std::uint64_t> generation{0};

    // The file being read, opened once for all its pages.
    std::shared_ptr<pages::File> file;
    std::string path;
    int nextPage = 0;
    // The pages read ahead and kept: the one on its way into the buffer and those in it. A page
    // leaves it once the buffer hands it out: it belongs to whoever took it.
    const std::shared_ptr<standin::ImageBudget> kept =
        std::make_shared<standin::ImageBudget>(standin::kMaxFetchedBytes);

    bool PagesRemain() const {
        if (file != nullptr && pages::NextPage(selection, nextPage, file->PageCount()) < file->PageCount()) return true;
        return nextFile < paths.size();
    }

    void Close() { file.reset(); }
};

CDirectoryFetcher::CDirectoryFetcher() : files(new Files) {}

CDirectoryFetcher::~CDirectoryFetcher() {
    // The thread calls FetchImage of this class: it goes first.
    CProactiveImageSourceAdapter::StopFetching();
    delete files;
}

int CDirectoryFetcher::SetDirectory(const char* directoryPath, const char* filter, bool recursive) {
    return CodeOf([&]() -> int {
        if (directoryPath == nullptr || filter == nullptr) return EC_NULL_POINTER;
        const std::vector<std::string> patterns = Patterns(filter);
        if (patterns.empty()) return EC_PARAMETER_VALUE_INVALID;
        const fs::path root(directoryPath);
        std::error_code error;
        if (root.empty() || !fs::is_directory(root, error)) return EC_FILE_NOT_FOUND;
        std::vector<std::string> paths;
        for (const fs::path& relative : List(root, patterns, recursive)) paths.push_back((root / relative).string());
        std::lock_guard<std::mutex> lock(files->mutex);
        files->paths.swap(paths);
        files->nextFile = 0;
        files->Close();
        ++files->generation;
        return EC_OK;
    });
}

int CDirectoryFetcher::SetPDFReadingParameter(const CPDFReadingParameter& parameter) {
    const int code = pages::CheckParameter(parameter);
    if (code != EC_OK) return code;
    std::lock_guard<std::mutex> lock(files->mutex);
    files->parameter = parameter;
    return EC_OK;
}

int CDirectoryFetcher::SetPages(const int* pageNumbers, int count) {
    return CodeOf([&]() -> int {
        std::vector<int> selection;
        const int code = pages::MakeSelection(pageNumbers, count, selection);
        if (code != EC_OK) return code;
        std::lock_guard<std::mutex> lock(files->mutex);
        files->selection.swap(selection);
        return EC_OK;
    });
}

bool CDirectoryFetcher::HasNextImageToFetch() const {
    {
        std::lock_guard<std::mutex> lock(files->mutex);
        if (files->PagesRemain()) return true;
    }
    return IsHandingOverImage() || !IsBufferEmpty();
}

namespace {

// Reads and opens the file; null with the failure when it cannot be read.
std::shared_ptr<pages::File> Open(const std::string& path, int& code, std::string& message) {
    std::string content;
    const char* reason = nullptr;
    code = pages::ReadFile(path.c_str(), content, &reason);
    if (code != EC_OK) {
        message = "Failed to read the file " + path + ": " + reason + ".";
        return nullptr;
    }
    auto opened = std::make_shared<pages::File>();
    const codec::Outcome outcome = opened->Open(std::move(content));
    if (outcome.code != EC_OK) {
        code = outcome.code;
        message = "Failed to read the file " + path + ": " + outcome.message;
        return nullptr;
    }
    return opened;
}

} // namespace

// Called on the fetching thread alone. Files are opened and pages read without the lock: a stop of
// that thread or a directory set meanwhile ends a page's reading, which is then still to be read or
// dropped with the files before.
CImageData* CDirectoryFetcher::FetchImage() {
    const std::lock_guard<std::mutex> fetching(files->fetching);
    for (;;) {
        if (standin::StopScope::Asked()) return nullptr;
        std::shared_ptr<pages::File> file;
        std::string path;
        int page = 0;
        int dpi = 0;
        std::uint64_t generation = 0;
        {
            // The file or page is taken first: a call that fails on the way, memory running out,
            // leaves it behind.
            std::lock_guard<std::mutex> lock(files->mutex);
            generation = files->generation;
            if (files->file == nullptr) {
                if (files->nextFile >= files->paths.size()) return nullptr;
                path = files->paths[files->nextFile++];
            } else {
                file = files->file;
                page = pages::NextPage(files->selection, files->nextPage, file->PageCount());
                if (page >= file->PageCount()) {
                    files->Close();
                    continue;
                }
                files->nextPage = page + 1;
                dpi = files->parameter.dpi;
                path = files->path;
            }
        }
        int code = EC_OK;
        std::string message;
        if (file == nullptr) {
            std::shared_ptr<pages::File> opened = Open(path, code, message);
            if (opened != nullptr) {
                std::lock_guard<std::mutex> lock(files->mutex);
                if (files->generation == generation) {
                    files->file = std::move(opened);
                    files->path = path;
                    files->nextPage = 0;
                }
                continue;
            }
        } else {
            const auto stop = [this, generation] {
                return files->generation != generation || standin::StopScope::Asked();
            };
            pages::Read read = file->ReadPage(page, dpi, path.c_str(), files->kept, stop);
            {
                std::lock_guard<std::mutex> lock(files->mutex);
                // A page of the directory before is no page of this fetcher's any more.
                if (files->generation != generation) continue;
                if (read.cutShort || read.waits) {
                    // Stopped, or the buffer is full enough: this page once the fetcher goes on,
                    // unless pages were chosen anew meanwhile.
                    if (files->nextPage == page + 1) files->nextPage = page;
                    return nullptr;
                }
            }
            if (read.image != nullptr) return read.image.release();
            code = read.code;
            message = path + ": " + read.message;
        }
        {
            std::lock_guard<std::mutex> lock(files->mutex);
            if (files->generation != generation) continue;
        }
        // Told without the lock held: the listener may call back.
        standin::ReportImageSourceError(this, code, message.c_str());
    }
}

} // namespace utility
} // namespace zembrix
