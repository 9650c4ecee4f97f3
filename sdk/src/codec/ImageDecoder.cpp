// The document and Decode entry: an input's format is told by its first bytes, and each format's
// own file reads it.
#include "ImageDecoder.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "DecoderCommon.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace codec {

namespace {

enum class Format { Unknown, Png, Jpeg, Bmp, Tiff, Gif, Pdf };

// Only the leading bytes are compared. startsWith checks the length first, so a short input never
// reads past `length`. A null or empty input matches nothing and gives Unknown.
Format Sniff(const unsigned char* bytes, std::size_t length) {
    if (bytes == nullptr) return Format::Unknown;
    const auto startsWith = [&](const char* signature, std::size_t size) {
        return length >= size && std::memcmp(bytes, signature, size) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8)) return Format::Png;
    if (startsWith("\xff\xd8\xff", 3)) return Format::Jpeg;
    if (startsWith("BM", 2)) return Format::Bmp;
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4) || startsWith("II+\0", 4) || startsWith("MM\0+", 4)) {
        return Format::Tiff;
    }
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return Format::Gif;
    if (startsWith("%PDF-", 5)) return Format::Pdf;
    return Format::Unknown;
}

Outcome Unsupported() {
    return {EC_FILE_TYPE_NOT_SUPPORTED,
            "The file type is not supported: the bytes are no PNG, JPEG, BMP, TIFF or GIF image and no PDF document.",
            0};
}


// Keeps the caller's pointer and length without copying, so the bytes must outlive the Document.
// Read ignores the index and dpi, and each call decodes the whole image again.
class SingleImage final : public Document::Reader {
public:
    SingleImage(Format format, const unsigned char* bytes, std::size_t length)
        : format(format), bytes(bytes), length(length) {}

    Page Read(int, int, Budget& budget) override {
        switch (format) {
        case Format::Png: return DecodePng(bytes, length, budget);
        case Format::Jpeg: return DecodeJpeg(bytes, length, budget);
        case Format::Gif: return DecodeGif(bytes, length, budget);
        // Open builds this reader only for PNG, JPEG, BMP and GIF, so the case left here is BMP.
        default: return DecodeBmp(bytes, length, budget);
        }
    }
    bool IsSingleImage() const override { return true; }

private:
    Format format;
    const unsigned char* bytes;
    std::size_t length;
};

} // namespace

Document::Document() = default;
Document::~Document() = default;

// The reader is reset first, so a failed Open leaves no earlier input readable. The TIFF and PDF
// openers fill `opened` with their own code and page count, and OpenPdf returns no reader when it
// fails.
Outcome Document::Open(const unsigned char* bytes, std::size_t length) {
    reader.reset();
    const Format format = Sniff(bytes, length);
    if (format == Format::Unknown) return Unsupported();
    Outcome opened;
    if (format == Format::Tiff) {
        reader = OpenTiff(bytes, length, opened);
        return opened;
    }
    if (format == Format::Pdf) {
        reader = OpenPdf(bytes, length, opened);
        return opened;
    }
    reader = std::make_unique<SingleImage>(format, bytes, length);
    return {0, "", 1};
}

// True only while an open reader exists, so after a failed Open this is false and Decode takes the
// page loop, where Read answers "not open".
bool Document::IsSingleImage() const { return reader != nullptr && reader->IsSingleImage(); }

Page Document::Read(int index, int pdfDpi, Budget& budget) {
    if (reader == nullptr) return Failed(EC_IMAGE_READ_FAILED, "Failed to read the page: the input is not open.");
    // Pages are numbered from 1 in messages, so index 0 is reported as page 1.
    if (StopRequested(budget)) return Stopped("Failed to read page " + std::to_string(index + 1) + ": ");
    return reader->Read(index, pdfDpi, budget);
}

Outcome Decode(const unsigned char* bytes, std::size_t length, const DecodeOptions& options, const PageSink& sink) {
    Document document;
    const Outcome opened = document.Open(bytes, length);
    if (opened.code != 0) return opened;
    Budget budget;
    budget.stopRequested = options.stopRequested;
    if (document.IsSingleImage()) {
        // An image that cannot be read leaves the input unread as a whole.
        Page page = document.Read(0, kDefaultPdfDpi, budget);
        // A failed single image becomes the Outcome itself: page count 0, cutShort carried over,
        // and the sink is never called.
        if (page.code != 0) return {page.code, std::move(page.message), 0, page.cutShort};
        sink(std::move(page), 0, 1);
        return opened;
    }
    // Kept pages count against the byte budget: a page is kept while it fits beside them. One that
    // does not is read again alone, as the first page is, and goes once read.
    std::uint64_t kept = 0;
    // Without allPages only page 0 is read, but the sink still receives the input's full page
    // count.
    const int pages = options.allPages ? opened.pageCount : 1;
    for (int index = 0; index < pages; ++index) {
        const bool besideKept = options.keepsPages && kept > 0;
        // Reset on every page so that the previous page's limit never carries over.
        budget.bytes = std::numeric_limits<std::uint64_t>::max();
        // For example, with a capture limit of 100 and 70 bytes kept, this page may take 30. Once
        // kept reaches the limit it gets 0, so any page is refused and then read again alone.
        if (besideKept) budget.bytes = kept < standin::kMaxCaptureBytes ? standin::kMaxCaptureBytes - kept : 0;
        Page page = document.Read(index, kDefaultPdfDpi, budget);
        // A refused page is read a second time with no limit and marked beyondKept, so `kept`
        // stays at 70 in the example.
        if (besideKept && page.pastByteBudget) {
            budget.bytes = std::numeric_limits<std::uint64_t>::max();
            page = document.Read(index, kDefaultPdfDpi, budget);
            page.beyondKept = true;
        }
        // Pages read alone, and failed pages without an image, add nothing to `kept`.
        if (options.keepsPages && !page.beyondKept && page.image != nullptr) kept += page.image->GetBytesLength();
        const bool cutShort = page.cutShort;
        sink(std::move(page), index, opened.pageCount);
        // The cut-short page has already reached the sink. The loop ends here, so no later page is
        // read.
        if (cutShort) {
            Outcome stopped = opened;
            stopped.cutShort = true;
            return stopped;
        }
    }
    return opened;
}

// Leaves keepsPages off and stopRequested empty, so every page gets an unlimited budget and is
// never stopped.
Outcome Decode(const unsigned char* bytes, std::size_t length, bool allPages, const PageSink& sink) {
    DecodeOptions options;
    options.allPages = allPages;
    return Decode(bytes, length, options, sink);
}

} // namespace codec
} // namespace zembrix
