/*
 * Serves the pages of one file, one byte buffer or one image through a pages::Reader that has no
 * budget. Each SetFile reads or copies its input and hands it to the reader. On any failure,
 * Refuse clears the reader, so a failed SetFile leaves nothing to fetch. GetImage takes the
 * reader's next page and, once the reader has ended, falls back to the adapter's own buffer.
 * StopFetching cuts short a page being read, and the destructor abandons the reader before
 * deleting it.
 */
#include <memory>
#include <string>

#include "CodeOf.h"
#include "FilePages.h"
#include "Pixels.h"
#include "ZembrixCoreStandIn.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

using basic_structures::CFileImageTag;
using basic_structures::CImageData;
using basic_structures::CPDFReadingParameter;

class CFileFetcher::Source {
public:
    // With no budget, pages are read whatever their size; a dpi below 1 leaves the reader's
    // default parameter.
    explicit Source(const CPDFReadingParameter& parameter)
        : reader(std::make_shared<pages::Reader>(parameter, nullptr)) {}

    // Takes encoded bytes over once they prove to hold pages.
    int TakeEncoded(std::string bytes, const char* filePath) {
        auto opened = std::make_shared<pages::File>();
        const int code = opened->Open(std::move(bytes)).code;
        // A file whose bytes cannot be opened as pages replaces nothing with nothing: the reader
        // is cleared and the open's code answered.
        if (code != EC_OK) return Refuse(code);
        reader->SetFile(std::move(opened), filePath);
        return EC_OK;
    }

    // Fails a SetFile: the fetcher then holds no file.
    int Refuse(int code) {
        reader->Clear();
        return code;
    }

    const std::shared_ptr<pages::Reader> reader;
};

CFileFetcher::CFileFetcher(const CPDFReadingParameter& parameter) : source(new Source(parameter)) {}

CFileFetcher::~CFileFetcher() {
    // A Next under way holds its own shared pointer to the reader, so the reader outlives this
    // delete; Abandon makes that call tell nothing more and return none.
    source->reader->Abandon();
    delete source;
}

void CFileFetcher::StopFetching() {
    CImageSourceAdapter::StopFetching();
    // Raises the reader's stop count, so a page being read on any thread ends cut short and is
    // read again next time.
    source->reader->CutShort();
}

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
        // A size of zero or below gives empty bytes, which TakeEncoded hands to the opening like
        // any other.
        const std::size_t length = fileSize > 0 ? static_cast<std::size_t>(fileSize) : 0;
        return source->TakeEncoded(std::string(reinterpret_cast<const char*>(fileBytes), length), nullptr);
    });
    return code == EC_OK ? code : source->Refuse(code);
}

int CFileFetcher::SetFile(const CImageData* image) {
    const int code = CodeOf([&]() -> int {
        if (image == nullptr) return source->Refuse(EC_NULL_POINTER);
        if (!pixels::IsReadable(image)) return source->Refuse(EC_PARAMETER_VALUE_INVALID);
        // Only a file tag carries a path over; any other tag, or none, leaves the copy tagged
        // without a path.
        const auto* fileTag = dynamic_cast<const CFileImageTag*>(image->GetImageTag());
        // The tag is set anew when the image is handed out.
        source->reader->SetImage(standin::CopyImage(*image), fileTag != nullptr ? fileTag->GetFilePath() : nullptr);
        return EC_OK;
    });
    return code == EC_OK ? code : source->Refuse(code);
}

int CFileFetcher::SetPDFReadingParameter(const CPDFReadingParameter& parameter) {
    return source->reader->SetParameter(parameter);
}

int CFileFetcher::SetPages(const int* pageNumbers, int count) {
    return CodeOf([&]() -> int { return source->reader->SetPages(pageNumbers, count); });
}

bool CFileFetcher::HasNextImageToFetch() const { return source->reader->PagesRemain(); }

// A page that cannot be read is told and skipped; once no page is left, the buffer's images.
CImageData* CFileFetcher::GetImage() {
    pages::Reader::Fetched fetched = source->reader->Next(*this);
    // Past the end, the images the adapter buffered are handed out in turn.
    if (fetched.ended) return CImageSourceAdapter::GetImage();
    return fetched.image.release();
}

} // namespace utility
} // namespace zembrix
