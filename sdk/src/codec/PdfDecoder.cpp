// PDF: each open document is rendered by a renderer process of its own (sdk/renderer), which
// the operating system bounds and which is killed at a stop, past a page's time, and when the
// document closes. Each page's pixels come back in a memory file of their own, which becomes the
// page's image; its standard error is read and dropped. Whatever happens to it is a page's error: the caller's process goes on.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "DecoderCommon.h"
#include "Protocol.h"
#include "PixelFiles.h"
#include "RendererProcess.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace codec {

namespace {

namespace wire = renderer;

constexpr const char* kNotStarted = "its renderer could not be started.";

// What opening a document may hold in its renderer: a damaged file's cross-reference table is
// rebuilt from its objects, which may take several times the file.
std::uint64_t OpenBytes(std::size_t length) {
    return std::min<std::uint64_t>(standin::kMaxPdfOpenBytes,
                                   standin::kMaxCaptureBytes + standin::kPdfOpenBytesPerFileByte * length);
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, std::min<std::size_t>(length, 1u << 30));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

class PdfDocument final : public Document::Reader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) {
        openBytes = OpenBytes(length);
        document = FileDescriptor(memfd_create("zembrix-pdf-document", MFD_CLOEXEC));
        if (document.Get() < 0 || !WriteAll(document.Get(), bytes, length)) {
            return {EC_NO_MEMORY, "Not enough memory to read the PDF document.", 0};
        }
        Budget always;
        wire::Reply reply;
        const std::string which = "Failed to read the PDF document: ";
        switch (StartAndOpen(always, reply)) {
        case Heard::Reply: break;
        case Heard::Stopped: return {EC_IMAGE_READ_FAILED, which + "reading was stopped.", 0};
        case Heard::Overtime: return {EC_IMAGE_READ_FAILED, which + OpeningTooLong(), 0};
        case Heard::Ended: return {EC_IMAGE_READ_FAILED, which + EndedHow(OpeningTooLong()), 0};
        case Heard::NotStarted: return {EC_IMAGE_READ_FAILED, which + kNotStarted, 0};
        }
        if (reply.told != wire::Told::Done) return {EC_IMAGE_READ_FAILED, which + reply.text, 0};
        pages = static_cast<int>(reply.values[0]);
        more = reply.values[1] != 0;
        return {0, "", more ? pages + 1 : pages};
    }

    Page Read(int index, int pdfDpi, Budget& budget) override {
        const int dpi = std::max(pdfDpi, 1);
        const std::string which = "Failed to read page " + std::to_string(index + 1) + " of the PDF document: ";
        if (index >= pages) {
            return Failed(EC_IMAGE_READ_FAILED, which + "the document holds more than the " +
                                                    std::to_string(pages) +
                                                    " pages that one document may; the pages past them are not read.");
        }
        if (StopRequested(budget)) return Stopped(which);
        wire::Reply reply;
        if (!process.Running()) {
            const Heard opened = StartAndOpen(budget, reply);
            if (opened != Heard::Reply) return Unheard(opened, which, {});
            if (reply.told != wire::Told::Done) return Failed(EC_IMAGE_READ_FAILED, which + reply.text);
        }
        wire::Request measure;
        measure.ask = wire::Ask::Measure;
        measure.page = index;
        measure.dpi = dpi;
        Heard heard = process.Ask(measure, reply, budget);
        if (heard != Heard::Reply) return Unheard(heard, which, {});
        if (reply.told != wire::Told::Done) return Failed(EC_IMAGE_READ_FAILED, which + reply.text);
        const std::int64_t columns = reply.values[0];
        const std::int64_t rows = reply.values[1];
        const Made made = {static_cast<int>(reply.values[2]), static_cast<int>(reply.values[3])};
        if (columns < 1 || rows < 1 || !SizeFits(static_cast<std::uint64_t>(columns), static_cast<std::uint64_t>(rows))) {
            return Failed(EC_IMAGE_READ_FAILED, which + "it is too large at " + std::to_string(dpi) + " dpi.");
        }
        // A page made of what already passed a bound on another page passes it too.
        for (const int part : {made.object, made.content}) {
            const auto found = part > 0 ? bounded.find(part) : bounded.end();
            if (found != bounded.end()) return Failed(EC_IMAGE_READ_FAILED, which + found->second);
        }
        const std::uint64_t count = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
        Page refused;
        if (!Admit(budget, count, 3, 0, which, refused)) return refused;
        const std::size_t length = static_cast<std::size_t>(count) * 3;
        const PixelFiles::File pixels = PixelFiles::Take(length, process.Serial());
        if (pixels.fd < 0) return Failed(EC_NO_MEMORY, "Not enough memory to read the PDF document.");
        wire::Request draw;
        draw.ask = wire::Ask::Draw;
        draw.page = index;
        draw.dpi = dpi;
        draw.room = budget.bytes;
        heard = process.Ask(draw, reply, budget, pixels.fd);
        if (heard != Heard::Reply || reply.told != wire::Told::Done) PixelFiles::Release(pixels.bytes);
        if (heard != Heard::Reply) return Unheard(heard, which, made);
        switch (reply.told) {
        case wire::Told::Done: break;
        case wire::Told::PastRoom: return PastBudget(which);
        case wire::Told::Bound: return Bounded(which, reply.text, made);
        default: return Failed(EC_IMAGE_READ_FAILED, which + reply.text);
        }
        // The renderer's pixels are the page's, as they are.
        return MakePage(pixels.bytes, static_cast<int>(columns), static_cast<int>(rows), 3, &PixelFiles::Release);
    }

private:
    // What a page is made of: its object and its first content stream (0: none).
    struct Made {
        int object;
        int content;
    };

    Heard StartAndOpen(const Budget& budget, wire::Reply& reply) {
        if (!process.Start()) return Heard::NotStarted;
        wire::Request open;
        open.ask = wire::Ask::Open;
        open.room = openBytes;
        return process.Ask(open, reply, budget, document.Get());
    }

    static std::string OpeningTooLong() {
        return "opening it would pass the " + std::to_string(standin::kMaxPdfPageSeconds) +
               " seconds of processor time that it may take.";
    }

    static std::string PageTooLong() {
        return "rendering it would pass the " + std::to_string(standin::kMaxPdfPageSeconds) +
               " seconds of processor time that a page may take.";
    }

    // What ended the renderer, told as the page's (or the document's) error.
    std::string EndedHow(const std::string& overtime) const {
        const int signal = process.Signal();
        if (signal == SIGXCPU) return overtime;
        if (signal != 0) return "its renderer ended with signal " + std::to_string(signal) + ".";
        return "its renderer ended unexpectedly.";
    }

    Page Unheard(Heard heard, const std::string& which, Made made) {
        switch (heard) {
        case Heard::Stopped: return Stopped(which);
        case Heard::Overtime: return Bounded(which, PageTooLong(), made);
        case Heard::NotStarted: return Failed(EC_IMAGE_READ_FAILED, which + kNotStarted);
        default: return Bounded(which, EndedHow(PageTooLong()), made);
        }
    }

    Page Bounded(const std::string& which, const std::string& why, Made made) {
        for (const int part : {made.object, made.content}) {
            if (part > 0) bounded.emplace(part, why);
        }
        return Failed(EC_IMAGE_READ_FAILED, which + why);
    }

    FileDescriptor document;
    std::uint64_t openBytes = 0;
    RendererProcess process;
    int pages = 0;
    bool more = false;
    // The objects and content streams of pages that passed a bound, and the bound's message.
    std::map<int, std::string> bounded;
};

} // namespace

std::unique_ptr<Document::Reader> OpenPdf(const unsigned char* bytes, std::size_t length, Outcome& opened) {
    auto pdf = std::make_unique<PdfDocument>();
    opened = pdf->Open(bytes, length);
    if (opened.code != 0) return nullptr;
    return pdf;
}

} // namespace codec
} // namespace zembrix
