#include "FilePages.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "ImageDecoder.h"
#include "ImageFile.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace utility {
namespace pages {

int ReadFile(const char* path, std::string& content, const char** reason) {
    const char* why = nullptr;
    int code = EC_FILE_NOT_FOUND;
    switch (codec::ReadFile(path, standin::kMaxCaptureFileBytes, content)) {
    case codec::FileRead::kRead: code = EC_OK; break;
    case codec::FileRead::kNotRegular:
        code = EC_FILE_TYPE_NOT_SUPPORTED;
        why = "it is not a regular file";
        break;
    case codec::FileRead::kTooLarge:
        code = EC_IMAGE_READ_FAILED;
        why = "it is too large";
        break;
    // One code for a file that cannot be read; the reason tells why.
    case codec::FileRead::kMissing: why = "it is not found"; break;
    case codec::FileRead::kDenied: why = "it may not be read"; break;
    case codec::FileRead::kFailed: why = "it cannot be read"; break;
    }
    if (reason != nullptr) *reason = why;
    return code;
}

int MakeSelection(const int* pages, int count, std::vector<int>& selection) {
    if (count < 0) return EC_PARAMETER_VALUE_INVALID;
    if (count > 0 && pages == nullptr) return EC_NULL_POINTER;
    std::vector<int> made(pages, pages + count);
    if (std::any_of(made.begin(), made.end(), [](int page) { return page < 0; })) return EC_PARAMETER_VALUE_INVALID;
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    selection.swap(made);
    return EC_OK;
}

int CheckParameter(const basic_structures::CPDFReadingParameter& parameter) {
    return parameter.dpi >= 1 ? static_cast<int>(EC_OK) : static_cast<int>(EC_PARAMETER_VALUE_INVALID);
}

int NextPage(const std::vector<int>& selection, int from, int pageCount) {
    if (selection.empty()) return std::min(from, pageCount);
    const auto next = std::lower_bound(selection.begin(), selection.end(), from);
    return next != selection.end() && *next < pageCount ? *next : pageCount;
}

codec::Outcome File::Open(std::string bytes) {
    content = std::move(bytes);
    const codec::Outcome opened =
        document.Open(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    pageCount = opened.code == EC_OK ? opened.pageCount : 0;
    return opened;
}

Read File::ReadPage(int index, int dpi, const char* path, const std::shared_ptr<standin::ImageBudget>& kept,
                    const std::function<bool()>& stopRequested) {
    const std::lock_guard<std::mutex> lock(reading);
    // A page that fails is told as failed, never thrown: the fetchers go on past it rather than
    // read it again for ever.
    try {
        return ReadPageOf(index, dpi, path, kept, stopRequested);
    } catch (const std::exception& failure) {
        Read read;
        read.code = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ? EC_NO_MEMORY : EC_UNKNOWN;
        try {
            read.message = "Failed to read page " + std::to_string(index + 1) + ": " +
                           (read.code == EC_NO_MEMORY ? std::string("not enough memory.") : failure.what());
        } catch (const std::exception&) {
            // Told by its code alone.
        }
        return read;
    }
}

Read File::ReadPageOf(int index, int dpi, const char* path, const std::shared_ptr<standin::ImageBudget>& kept,
                      const std::function<bool()>& stopRequested) {
    Read read;
    codec::Budget budget;
    if (kept != nullptr) budget.bytes = kept->Available();
    budget.stopRequested = stopRequested;
    codec::Page page = document.Read(index, dpi, budget);
    if (page.pastByteBudget) {
        read.waits = true;
        return read;
    }
    if (page.cutShort) {
        read.cutShort = true;
        return read;
    }
    read.code = page.code;
    read.message = std::move(page.message);
    if (page.image == nullptr) {
        if (read.code == EC_OK) read.code = EC_IMAGE_READ_FAILED;
        return read;
    }
    const basic_structures::CFileImageTag tag(path, index, pageCount);
    page.image->SetImageTag(&tag);
    read.image = standin::CountInBudget(std::move(page.image), kept);
    return read;
}

} // namespace pages
} // namespace utility
} // namespace zembrix
