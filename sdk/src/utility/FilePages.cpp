#include "FilePages.h"

#include <algorithm>

#include "ImageDecoder.h"
#include "ImageFile.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace utility {
namespace pages {

int ReadFile(const char* path, std::string& content, const char** reason) {
    const char* why = nullptr;
    int code = EC_OK;
    switch (codec::ReadFile(path, standin::kMaxCaptureFileBytes, content)) {
    case codec::FileRead::kRead: break;
    case codec::FileRead::kNotRegular:
        code = EC_FILE_TYPE_NOT_SUPPORTED;
        why = "it is not a regular file";
        break;
    case codec::FileRead::kTooLarge:
        code = EC_IMAGE_READ_FAILED;
        why = "it is too large";
        break;
    default:
        code = EC_FILE_NOT_FOUND;
        why = "it cannot be opened";
        break;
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

Read ReadPage(const std::string& content, int index, int pageCount, int dpi, const char* path) {
    Read read;
    codec::DecodeOptions options;
    options.allPages = true;
    options.pages = {index};
    options.pdfDpi = dpi;
    bool reached = false;
    const codec::Outcome outcome =
        codec::Decode(reinterpret_cast<const unsigned char*>(content.data()), content.size(), options,
                      [&](codec::Page page, int, int) {
                          reached = true;
                          read.code = page.code;
                          read.message = std::move(page.message);
                          read.image = std::move(page.image);
                      });
    if (outcome.code != EC_OK) {
        read.code = outcome.code;
        read.message = outcome.message;
        read.image.reset();
    } else if (!reached) {
        read.code = EC_IMAGE_READ_FAILED;
        read.message = "Failed to read page " + std::to_string(index) + ": the file has changed.";
    }
    if (read.image != nullptr) {
        const basic_structures::CFileImageTag tag(path, index, pageCount);
        read.image->SetImageTag(&tag);
    }
    return read;
}

} // namespace pages
} // namespace utility
} // namespace zembrix
