#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CodeOf.h"
#include "FilePages.h"
#include "Pixels.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixStandInCallGate.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

using basic_structures::CFileImageTag;
using basic_structures::CImageData;
using basic_structures::CPDFReadingParameter;

class CFileFetcher::Source {
public:
    // Guards the state below, never held while a page is read: the fetcher's other calls answer
    // while GetImage reads.
    mutable std::mutex mutex;
    // One GetImage at a time reads a page.
    std::mutex getting;
    std::vector<int> selection;
    CPDFReadingParameter parameter;

    // The file: encoded bytes opened once, or an image of one page.
    std::shared_ptr<pages::File> file;
    std::unique_ptr<CImageData> image;
    bool hasPath = false;
    std::string path;
    int pageCount = 0;
    int nextPage = 0;
    // Raised whenever the file is set or cleared: a page being read of the file before is cut short
    // and dropped.
    std::atomic<std::uint64_t> generation{0};

    void Clear() {
        file.reset();
        image.reset();
        hasPath = false;
        path.clear();
        pageCount = 0;
        nextPage = 0;
        ++generation;
    }

    // Takes encoded bytes over once they prove to hold pages.
    int TakeEncoded(std::string bytes, const char* filePath) {
        auto opened = std::make_shared<pages::File>();
        const int code = opened->Open(std::move(bytes)).code;
        std::lock_guard<std::mutex> lock(mutex);
        Clear();
        if (code != EC_OK) return code;
        pageCount = opened->PageCount();
        file = std::move(opened);
        hasPath = filePath != nullptr;
        if (hasPath) path = filePath;
        return EC_OK;
    }

    // Fails a SetFile: the fetcher then holds no file.
    int Refuse(int code) {
        std::lock_guard<std::mutex> lock(mutex);
        Clear();
        return code;
    }
};

CFileFetcher::CFileFetcher(const CPDFReadingParameter& parameter) : source(new Source) {
    if (pages::CheckParameter(parameter) == EC_OK) source->parameter = parameter;
}

CFileFetcher::~CFileFetcher() { delete source; }

int CFileFetcher::SetFile(const char* filePath) {
    const int code = CodeOf([&]() -> int {
        if (filePath == nullptr) return source->Refuse(EC_NULL_POINTER);
        std::string content;
        const int read = pages::ReadFile(filePath, content);
        if (read != EC_OK) return source->Refuse(read);
        return source->TakeEncoded(std::move(content), filePath);
    });
    // Also when memory ran out on the way.
    return code == EC_OK ? code : source->Refuse(code);
}

int CFileFetcher::SetFile(const unsigned char* fileBytes, int fileSize) {
    const int code = CodeOf([&]() -> int {
        if (fileBytes == nullptr) return source->Refuse(EC_NULL_POINTER);
        const std::size_t length = fileSize > 0 ? static_cast<std::size_t>(fileSize) : 0;
        return source->TakeEncoded(std::string(reinterpret_cast<const char*>(fileBytes), length), nullptr);
    });
    return code == EC_OK ? code : source->Refuse(code);
}

int CFileFetcher::SetFile(const CImageData* image) {
    const int code = CodeOf([&]() -> int {
        std::unique_ptr<CImageData> copy;
        int code = EC_OK;
        if (image == nullptr) {
            code = EC_NULL_POINTER;
        } else if (!pixels::IsReadable(image)) {
            code = EC_PARAMETER_VALUE_INVALID;
        } else {
            // The tag is set anew whenever the image is handed out.
            copy = standin::CopyImage(*image);
        }
        const auto* fileTag = image != nullptr ? dynamic_cast<const CFileImageTag*>(image->GetImageTag()) : nullptr;
        std::lock_guard<std::mutex> lock(source->mutex);
        source->Clear();
        if (code != EC_OK) return code;
        source->image = std::move(copy);
        source->hasPath = fileTag != nullptr && fileTag->GetFilePath() != nullptr;
        if (source->hasPath) source->path = fileTag->GetFilePath();
        source->pageCount = 1;
        return EC_OK;
    });
    return code == EC_OK ? code : source->Refuse(code);
}

int CFileFetcher::SetPDFReadingParameter(const CPDFReadingParameter& parameter) {
    const int code = pages::CheckParameter(parameter);
    if (code != EC_OK) return code;
    std::lock_guard<std::mutex> lock(source->mutex);
    source->parameter = parameter;
    return EC_OK;
}

int CFileFetcher::SetPages(const int* pageNumbers, int count) {
    return CodeOf([&]() -> int {
        std::vector<int> selection;
        const int code = pages::MakeSelection(pageNumbers, count, selection);
        if (code != EC_OK) return code;
        std::lock_guard<std::mutex> lock(source->mutex);
        source->selection.swap(selection);
        return EC_OK;
    });
}

bool CFileFetcher::HasNextImageToFetch() const {
    std::lock_guard<std::mutex> lock(source->mutex);
    return pages::NextPage(source->selection, source->nextPage, source->pageCount) < source->pageCount;
}

CImageData* CFileFetcher::GetImage() {
    const std::lock_guard<std::mutex> getting(source->getting);
    for (;;) {
        std::shared_ptr<pages::File> file;
        int page = 0;
        int dpi = 0;
        bool hasPath = false;
        std::string path;
        std::uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(source->mutex);
            page = pages::NextPage(source->selection, source->nextPage, source->pageCount);
            if (page >= source->pageCount) break;
            // Taken first: a call that fails on the way, memory running out, leaves the page behind.
            source->nextPage = page + 1;
            if (source->image != nullptr) {
                const CFileImageTag tag(source->hasPath ? source->path.c_str() : nullptr, 0, 1);
                source->image->SetImageTag(&tag);
                return source->image.release();
            }
            file = source->file;
            dpi = source->parameter.dpi;
            generation = source->generation;
            hasPath = source->hasPath;
            path = source->path;
        }
        // Read on demand, none ahead: a page handed out is the caller's, whatever it keeps. A stop of
        // the thread that asks (a router's fetching thread) or a file set meanwhile ends the reading.
        const auto stop = [this, generation] {
            return source->generation != generation || standin::StopScope::Asked();
        };
        pages::Read read = file->ReadPage(page, dpi, hasPath ? path.c_str() : nullptr, nullptr, stop);
        {
            std::lock_guard<std::mutex> lock(source->mutex);
            // A page of the file that another replaced is no page of this fetcher's any more.
            if (source->generation != generation) continue;
            if (read.cutShort) {
                // Stopped: the page is still to be read, unless pages were chosen anew meanwhile.
                if (source->nextPage == page + 1) source->nextPage = page;
                return nullptr;
            }
        }
        if (read.image != nullptr) return read.image.release();
        // Told without the lock held: the listener may call back.
        standin::ReportImageSourceError(this, read.code, read.message.c_str());
    }
    return CImageSourceAdapter::GetImage();
}

} // namespace utility
} // namespace zembrix
