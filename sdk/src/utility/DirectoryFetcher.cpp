#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "CodeOf.h"
#include "FilePages.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixOrvantaRouterStandIn.h"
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
    // Its budget holds the pages read ahead and kept: the one on its way into the buffer and those
    // in it. A page leaves it once the buffer hands it out: it belongs to whoever took it.
    const std::shared_ptr<pages::Reader> reader = std::make_shared<pages::Reader>(
        CPDFReadingParameter(), std::make_shared<standin::ImageBudget>(standin::kMaxFetchedBytes));
};

CDirectoryFetcher::CDirectoryFetcher() : files(new Files) {}

CDirectoryFetcher::~CDirectoryFetcher() {
    // The thread calls FetchImage of this class: it goes first.
    CProactiveImageSourceAdapter::StopFetching();
    files->reader->Abandon();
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
        files->reader->SetPaths(std::move(paths));
        return EC_OK;
    });
}

int CDirectoryFetcher::SetPDFReadingParameter(const CPDFReadingParameter& parameter) {
    return files->reader->SetParameter(parameter);
}

int CDirectoryFetcher::SetPages(const int* pageNumbers, int count) {
    return CodeOf([&]() -> int { return files->reader->SetPages(pageNumbers, count); });
}

bool CDirectoryFetcher::HasNextImageToFetch() const {
    return files->reader->PagesRemain() || IsHandingOverImage() || !IsBufferEmpty();
}

// Called on the fetching thread, which a stop ends: the page being read is then read once fetching
// starts again.
CImageData* CDirectoryFetcher::FetchImage() { return files->reader->Next(*this).image.release(); }

} // namespace utility
} // namespace zembrix
