#include "PdfPages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ForeignBytes.h"
#include "Meter.h"
#include "PageTree.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace renderer {

namespace {

// Words of MuPDF's warnings that tell of data that is not all there or not as written, where it
// reads on with what it has: a page drawn so is not the page.
constexpr const char* kDamage[] = {"premature", "truncated", "corrupt", "Corrupt", "cannot load object",
                                   "out of range", "read error", "syntax error", "unexpected end", "damaged"};

void Note(void* user, const char* message, bool error) {
    auto& complaints = *static_cast<PdfPages::Complaints*>(user);
    // The meter's own end of a rendering is no complaint of the page's.
    if (error && std::strcmp(message, kEndedMessage) == 0) return;
    bool damage = error;
    for (const char* word : kDamage) damage = damage || std::strstr(message, word) != nullptr;
    if (!damage) return;
    // An allocation refused outside MuPDF's allocator, by the process's bound, as libjpeg tells it.
    if (std::strstr(message, "memory") != nullptr) complaints.memory = true;
    ++complaints.count;
    if (complaints.first.empty()) {
        try {
            complaints.first = message;
        } catch (...) {
        }
    }
}

void NoteWarning(void* user, const char* message) { Note(user, message, false); }
void NoteError(void* user, const char* message) { Note(user, message, true); }

Reply Answer(Told told, const std::string& text = "") { return Answered(told, text.c_str()); }

// What a page's rendering may hold at once, its own pixels included.
std::uint64_t RenderBytes(std::uint64_t pixels) {
    return std::min(standin::kMaxPdfRenderBytes,
                    std::max(standin::kMinPdfRenderBytes, pixels * standin::kPdfRenderBytesPerPixel));
}

// Plain C data only lives in the frames below that hold fz_try, whose values after an error are
// those they had before it.

int OpenDocument(fz_context* ctx, fz_buffer** buffer, fz_stream** stream, pdf_document** document,
                 const unsigned char* bytes, std::size_t length, int* locked) {
    int opened = 0;
    fz_var(opened);
    fz_try(ctx) {
        *buffer = fz_new_buffer_from_shared_data(ctx, bytes, length);
        *stream = fz_open_buffer(ctx, *buffer);
        *document = pdf_open_document_with_stream(ctx, *stream);
        *locked = pdf_needs_password(ctx, *document);
        opened = 1;
    }
    fz_catch(ctx) opened = 0;
    return opened;
}

int Load(fz_context* ctx, pdf_document* document, PageTree* tree, int index, fz_page** page) {
    int loaded = 0;
    fz_var(loaded);
    fz_try(ctx) {
        *page = LoadPage(ctx, document, *tree, index);
        loaded = 1;
    }
    fz_catch(ctx) loaded = 0;
    return loaded;
}

// Whether each content stream the page names is in the file: MuPDF, which read it while the page
// tree was walked, would draw nothing for one that is not, and say nothing of it again.
int ContentsWhole(fz_context* ctx, pdf_page* page) {
    if (page == nullptr) return 0;
    int whole = 1;
    fz_var(whole);
    fz_try(ctx) {
        pdf_obj* contents = pdf_dict_get(ctx, page->obj, PDF_NAME(Contents));
        const int parts = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
        for (int i = 0; i < parts && whole; ++i) {
            pdf_obj* part = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
            whole = part == nullptr || !pdf_is_indirect(ctx, part) || pdf_is_stream(ctx, part);
        }
    }
    fz_catch(ctx) whole = 0;
    return whole;
}

// Draws `page` into `pixels` through the meter: 1 when the drawing ran to its end.
int Draw(fz_context* ctx, fz_page* page, fz_matrix ctm, fz_irect box, unsigned char* pixels, Work* work) {
    fz_pixmap* target = nullptr;
    fz_device* draw = nullptr;
    fz_device* meter = nullptr;
    int drawn = 0;
    fz_var(target);
    fz_var(draw);
    fz_var(meter);
    fz_var(drawn);
    fz_try(ctx) {
        target = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_rgb(ctx), box, nullptr, 0, pixels);
        fz_clear_pixmap_with_value(ctx, target, 255);
        draw = fz_new_draw_device(ctx, fz_identity, target);
        meter = NewMeter(ctx, draw, work);
        fz_run_page(ctx, page, meter, ctm, work->cookie);
        fz_close_device(ctx, draw);
        drawn = 1;
    }
    fz_always(ctx) {
        fz_drop_device(ctx, meter);
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, target);
    }
    fz_catch(ctx) drawn = 0;
    return drawn;
}

} // namespace

PdfPages::PdfPages() : allocator(LedgerAllocator(ledger)) {}

PdfPages::~PdfPages() {
    if (ctx == nullptr) return;
    DropPage();
    DropDocument();
    fz_drop_context(ctx);
}

void PdfPages::DropDocument() {
    pdf_drop_document(ctx, document);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    document = nullptr;
    stream = nullptr;
    buffer = nullptr;
}

void PdfPages::HearOthers(bool drop) {
    if (othersFd < 0) return;
    std::fflush(stderr);
    char text[4096];
    std::string line;
    for (;;) {
        const ssize_t got = read(othersFd, text, sizeof text);
        if (got <= 0) break;
        if (drop) continue;
        line.append(text, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find('\n', start);
        if (end == std::string::npos) end = line.size();
        NoteWarning(&complaints, line.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void PdfPages::DropPage() {
    fz_drop_page(ctx, page);
    page = nullptr;
}

Reply PdfPages::Open(const unsigned char* bytes, std::size_t length, std::size_t limit) {
    const auto Unopened = [this, limit] {
        return Answer(Told::Failed, ledger.refused ? "opening it would pass the " + std::to_string(limit) +
                                                         " bytes that opening a document may take."
                                                   : "it is damaged.");
    };
    ledger.limit = limit;
    ctx = fz_new_context(&allocator, nullptr, FZ_STORE_DEFAULT);
    if (ctx == nullptr) return Answer(Told::Failed, "Not enough memory to read the PDF document.");
    fz_set_warning_callback(ctx, &NoteWarning, &complaints);
    fz_set_error_callback(ctx, &NoteError, &complaints);
    int locked = 0;
    int opened = OpenDocument(ctx, &buffer, &stream, &document, bytes, length, &locked);
    if (!opened && !ledger.refused) {
        // A file cut short may end inside an object, where MuPDF's repair gives up: what comes
        // before that object is read, and the pages it lost are missing.
        static const char kEnd[] = "endobj";
        const unsigned char* last = nullptr;
        for (const unsigned char* at = bytes; (at = static_cast<const unsigned char*>(
                                                   memmem(at, length - static_cast<std::size_t>(at - bytes), kEnd,
                                                          sizeof kEnd - 1))) != nullptr;
             at += sizeof kEnd - 1) {
            last = at;
        }
        if (last != nullptr) {
            DropDocument();
            opened = OpenDocument(ctx, &buffer, &stream, &document, bytes,
                                  static_cast<std::size_t>(last - bytes) + sizeof kEnd - 1, &locked);
        }
    }
    if (!opened) {
        return Unopened();
    }
    if (locked) return Answer(Told::Failed, "it is encrypted.");
    if (!WalkPageTree(ctx, document, tree) || !InstallPageTree(ctx, document, tree)) {
        return Unopened();
    }
    if (tree.pages.empty()) return Answer(Told::Failed, "it holds no page.");
    Reply reply = Answer(Told::Done);
    reply.values[0] = static_cast<std::int64_t>(tree.pages.size());
    reply.values[1] = tree.more ? 1 : 0;
    return reply;
}

Reply PdfPages::Measure(int index, int dpi) {
    DropPage();
    // What the previous page left cached goes, so that each page is measured on its own.
    fz_empty_store(ctx);
    // Each page hears MuPDF's warnings afresh, even one it repeats.
    fz_flush_warnings(ctx);
    HearOthers(true);
    complaints = Complaints();
    ledger.limit = ledger.used + standin::kMaxCaptureBytes;
    ledger.refused = false;
    const PageEntry entry = index >= 0 && static_cast<std::size_t>(index) < tree.pages.size()
                                ? tree.pages[static_cast<std::size_t>(index)]
                                : PageEntry();
    if (entry.object == 0) return Answer(Told::Failed, "the page is missing from the document.");
    if (!Load(ctx, document, &tree, index, &page)) {
        page = nullptr;
        return Answer(Told::Failed, "the page is damaged: " +
                                        (complaints.first.empty() ? std::string("it cannot be loaded") : complaints.first) +
                                        ".");
    }
    if (!ContentsWhole(ctx, pdf_page_from_fz_page(ctx, page))) {
        DropPage();
        return Answer(Told::Failed, "the page is damaged: its content stream is missing.");
    }
    ctm = fz_scale(static_cast<float>(dpi) / 72.0f, static_cast<float>(dpi) / 72.0f);
    // The rendered size, told before anything is rendered: the crop box at the resolution, turned
    // with the page.
    const fz_rect bounds = fz_transform_rect(fz_bound_page(ctx, page), ctm);
    const double width = static_cast<double>(bounds.x1) - bounds.x0;
    const double height = static_cast<double>(bounds.y1) - bounds.y0;
    Reply reply = Answer(Told::Done);
    // A page of no size, or of too many pixels, is not drawn.
    if (!(width > 0 && height > 0)) {
        DropPage();
        return Answer(Told::Failed, "the page has no size.");
    }
    if (!(width < 1e9 && height < 1e9)) {
        DropPage();
        reply.values[0] = reply.values[1] = -1;
        return reply;
    }
    box = fz_round_rect(bounds);
    reply.values[0] = static_cast<std::int64_t>(box.x1) - box.x0;
    reply.values[1] = static_cast<std::int64_t>(box.y1) - box.y0;
    reply.values[2] = entry.object;
    reply.values[3] = entry.content;
    return reply;
}

Reply PdfPages::Draw(unsigned char* pixels, std::size_t length, std::uint64_t room) {
    if (page == nullptr) return Answer(Told::Failed, "it could not be rendered.");
    const std::uint64_t count = static_cast<std::uint64_t>(box.x1 - box.x0) * static_cast<std::uint64_t>(box.y1 - box.y0);
    if (length < count * 3) return Answer(Told::Failed, "it could not be rendered.");
    const std::uint64_t renderBytes = RenderBytes(count);
    const std::size_t before = ledger.used;
    ledger.limit = before + static_cast<std::size_t>(std::min(room, renderBytes));
    ledger.refused = false;
    pdf_page* loaded = pdf_page_from_fz_page(ctx, page);
    pdf_obj* object = loaded != nullptr ? loaded->obj : nullptr;
    // The page's own pixels, and openjpeg's bytes, are held in the ledger while the page is drawn.
    const std::size_t outside = count * 3 + static_cast<std::size_t>(LargestJpxBytes(ctx, object));
    fz_cookie cookie;
    std::memset(&cookie, 0, sizeof cookie);
    Work work;
    work.cookie = &cookie;
    work.ledger = &ledger;
    work.page = fz_rect_from_irect(box);
    int drawn = 0;
    if (outside > ledger.Room()) {
        work.ending = Ending::Memory;
    } else {
        ledger.used += outside;
        drawn = renderer::Draw(ctx, page, ctm, box, pixels, &work);
        ledger.used -= outside;
    }
    fz_flush_warnings(ctx);
    HearOthers(false);
    if (work.ending == Ending::None && (ledger.refused || complaints.memory) &&
        (!drawn || cookie.errors > 0 || complaints.count > 0)) {
        work.ending = Ending::Memory;
    }
    DropPage();
    if (work.ending == Ending::Memory && room < renderBytes) return Answer(Told::PastRoom);
    if (work.ending != Ending::None) return Answer(Told::Bound, EndingText(work.ending, renderBytes));
    if (!drawn || cookie.errors > 0 || complaints.count > 0) {
        return Answer(Told::Failed, "the page is damaged: " +
                                        (complaints.first.empty() ? std::string("it could not be rendered whole")
                                                                  : complaints.first) +
                                        ".");
    }
    return Answer(Told::Done);
}

} // namespace renderer
} // namespace zembrix
