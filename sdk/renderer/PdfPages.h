// One PDF document in the renderer: opened once from its bytes, then pages measured and drawn one
// at a time, each within what a page may take. Its answers are the protocol's replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "Ledger.h"
#include "PageTree.h"
#include "Protocol.h"

namespace zembrix {
namespace renderer {

class PdfPages {
public:
    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Opens the document, which may hold `limit` bytes: its cross-reference table, repaired when
    // damaged, and the objects it reads to find the pages.
    Reply Open(const unsigned char* bytes, std::size_t length, std::size_t limit);
    // Loads page `index` at `dpi`: its size in pixels, and what it is made of.
    Reply Measure(int index, int dpi);
    // Draws the page last measured into `pixels` (`length` bytes, of which it takes 3 a pixel of its
    // measured size), holding no more than `room` bytes besides what the document holds.
    Reply Draw(unsigned char* pixels, std::size_t length, std::uint64_t room);

    // What the libraries write to the process's standard error, which `fd` (non-blocking) reads,
    // is heard as MuPDF's warnings are: libjpeg tells of corrupt data only there.
    void HearFrom(int fd) { othersFd = fd; }

    // What MuPDF said of damage while a page was read, as its callbacks tell it: its errors, and
    // its warnings of data missing or not as written.
    struct Complaints {
        int count = 0;
        bool memory = false;
        std::string first;
    };

private:
    void DropPage();
    void DropDocument();
    // Reads what the libraries wrote since last asked; noted unless `drop`.
    void HearOthers(bool drop);

    Ledger ledger;
    fz_alloc_context allocator;
    fz_context* ctx = nullptr;
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    pdf_document* document = nullptr;
    Complaints complaints;
    int othersFd = -1;
    PageTree tree;
    fz_page* page = nullptr;
    fz_matrix ctm = fz_identity;
    fz_irect box = fz_empty_irect;
};

} // namespace renderer
} // namespace zembrix
