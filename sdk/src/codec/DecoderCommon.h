// What the decoders of the formats share, inside the codec library only: pages, the budget a page
// is admitted by, and the readers that a document holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ImageDecoder.h"

namespace zembrix {
namespace codec {

Page Failed(int code, std::string message);

// Whether the budget's stopRequested asks for reading to end; one that throws asks for it too,
// since it is asked from within the libraries' C frames.
bool StopRequested(const Budget& budget);

// A page whose reading ended at a stop; `which` is the page's "Failed to read ...: ".
Page Stopped(const std::string& which);

// Whether an image of these sides is one that the stand-in takes.
bool SizeFits(std::uint64_t width, std::uint64_t height);

// A page refused because it does not fit what is left of the budget: it may be read once there is
// room.
Page PastBudget(const std::string& which);

// Whether a page of `pixels` pixels of `channels` bytes each fits what is left of the budget, and
// so do the `transient` bytes that its decoding holds at most besides; otherwise `refused` says
// why, `which` (the page's "Failed to read ...: ") first.
bool Admit(Budget& budget, std::uint64_t pixels, int channels, std::uint64_t transient, const std::string& which,
           Page& refused);

// An image of the core around pixel bytes from malloc, which it frees; channels is 1 (gray), 3
// (R, G, B) or 4 (A, R, G, B).
Page MakePage(unsigned char* bytes, int width, int height, int channels);
// The same around bytes that `deleter` frees.
Page MakePage(unsigned char* bytes, int width, int height, int channels,
              basic_structures::CImageData::BytesDeleter deleter);

// Pixels of one image being made. Allocated, not touched: the pages a decoder never reaches
// cost nothing, so a file that ends early costs what it holds.
class Pixels {
public:
    bool Allocate(int imageWidth, int imageHeight, int imageChannels) {
        width = imageWidth;
        height = imageHeight;
        channels = imageChannels;
        bytes.reset(static_cast<unsigned char*>(std::malloc(Length())));
        return bytes != nullptr;
    }

    unsigned char* Data() { return bytes.get(); }
    int Stride() const { return width * channels; }
    std::size_t Length() const { return static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height); }

    Page ToPage() { return MakePage(bytes.release(), width, height, channels); }
    // The bytes, from malloc, which the caller frees.
    unsigned char* Release() { return bytes.release(); }

private:
    struct Free {
        void operator()(unsigned char* data) const { std::free(data); }
    };
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char[], Free> bytes;
};

// The pages of an open input.
class Document::Reader {
public:
    virtual ~Reader() = default;
    virtual Page Read(int index, int pdfDpi, Budget& budget) = 0;
    virtual bool IsSingleImage() const { return false; }
};

// The formats of one image, each read whole within `budget`.
Page DecodePng(const unsigned char* bytes, std::size_t length, Budget& budget);
Page DecodeJpeg(const unsigned char* bytes, std::size_t length, Budget& budget);
Page DecodeBmp(const unsigned char* bytes, std::size_t length, Budget& budget);
Page DecodeGif(const unsigned char* bytes, std::size_t length, Budget& budget);

// The formats of many pages: the reader of an input that opens (`opened` code 0 and its page
// count), or none and `opened` says why.
std::unique_ptr<Document::Reader> OpenTiff(const unsigned char* bytes, std::size_t length, Outcome& opened);
std::unique_ptr<Document::Reader> OpenPdf(const unsigned char* bytes, std::size_t length, Outcome& opened);

} // namespace codec
} // namespace zembrix
