// PDF: poppler renders each page.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "DecoderCommon.h"

namespace zembrix {
namespace codec {

namespace {

void IgnorePopplerMessage(const std::string&, void*) {}

// What rendering a page takes at most, in bytes a pixel of the page (measured): poppler's bitmap (R,
// G, B and alpha) beside the image that it answers (R, G, B), or, while it draws an image, beside
// that image scaled to the page (R, G, B; and alpha, for an image with a soft mask). The page's own
// pixels, copied from the image answered, take less beside it.
constexpr std::uint64_t kPdfRenderBytes = 8;

// Copies an rgb24 image (R, G, B bytes, its rows padded) into `pixels`, of its size.
bool CopyRendered(const poppler::image& rendered, Pixels& pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Stride());
    if (rendered.format() != poppler::image::format_rgb24 ||
        static_cast<std::size_t>(rendered.bytes_per_row()) < rowBytes) {
        return false;
    }
    const char* from = rendered.const_data();
    for (int y = 0; y < rendered.height(); ++y) {
        std::memcpy(pixels.Data() + static_cast<std::size_t>(y) * rowBytes,
                    from + static_cast<std::size_t>(y) * static_cast<std::size_t>(rendered.bytes_per_row()), rowBytes);
    }
    return true;
}

class PdfReader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) {
        // poppler prints its complaints about damaged documents; the outcome reports them instead.
        static std::once_flag quiet;
        std::call_once(quiet, [] { poppler::set_debug_error_function(&IgnorePopplerMessage, nullptr); });
        if (length > static_cast<std::size_t>(INT_MAX)) {
            return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is too large.", 0};
        }
        document.reset(
            poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes), static_cast<int>(length)));
        if (document == nullptr) return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is damaged.", 0};
        if (document->is_locked()) {
            return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is encrypted.", 0};
        }
        const int count = document->pages();
        if (count < 1) return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it holds no page.", 0};
        return {0, "", count};
    }

    // Renders page `index` at `dpi`, unless it would be larger than a page may be or does not fit
    // what is left of the budget.
    Page ReadPage(int index, int dpi, Budget& budget) {
        const std::string which = "Failed to read page " + std::to_string(index + 1) + " of the PDF document: ";
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (page == nullptr) return Failed(EC_IMAGE_READ_FAILED, which + "the page is damaged.");
        // The rendered size, told before anything is rendered, as poppler's renderer makes it: the
        // crop box at the resolution, rounded, turned with the page.
        const poppler::rectf box = page->page_rect(poppler::crop_box);
        double width = dpi / 72.0 * std::abs(box.width());
        double height = dpi / 72.0 * std::abs(box.height());
        const poppler::page::orientation_enum orientation = page->orientation();
        if (orientation == poppler::page::landscape || orientation == poppler::page::seascape) std::swap(width, height);
        if (!(width > 0 && height > 0)) return Failed(EC_IMAGE_READ_FAILED, which + "the page has no size.");
        if (!(width < 1e9 && height < 1e9) ||
            !SizeFits(static_cast<std::uint64_t>(width + 0.5), static_cast<std::uint64_t>(height + 0.5))) {
            return Failed(EC_IMAGE_READ_FAILED, which + "it is too large at " + std::to_string(dpi) + " dpi.");
        }
        const int columns = std::max(1, static_cast<int>(width + 0.5));
        const int rows = std::max(1, static_cast<int>(height + 0.5));
        const std::uint64_t count = std::uint64_t(columns) * std::uint64_t(rows);
        Page refused;
        if (!Admit(budget, count, 3, count * kPdfRenderBytes, which, refused)) return refused;
        // Rendered whole, in one pass. In bands poppler would draw each image of the page whole for
        // every band, scaled to the page's resolution: as much memory and as many times the time.
        poppler::page_renderer renderer;
        renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
        renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
        renderer.set_image_format(poppler::image::format_rgb24);
        poppler::image rendered = renderer.render_page(page.get(), dpi, dpi);
        page.reset();
        if (!rendered.is_valid() ||
            !SizeFits(static_cast<std::uint64_t>(rendered.width()), static_cast<std::uint64_t>(rendered.height())) ||
            std::uint64_t(rendered.width()) * std::uint64_t(rendered.height()) > count + columns + rows + 1) {
            return Failed(EC_IMAGE_READ_FAILED, which + "it could not be rendered.");
        }
        // The page has the size poppler gives it.
        Pixels pixels;
        if (!pixels.Allocate(rendered.width(), rendered.height(), 3)) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the PDF document.");
        }
        return CopyRendered(rendered, pixels) ? pixels.ToPage()
                                              : Failed(EC_IMAGE_READ_FAILED, which + "it could not be rendered.");
    }

private:
    std::unique_ptr<poppler::document> document;
};

class PdfDocument final : public Document::Reader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) { return reader.Open(bytes, length); }
    Page Read(int index, int pdfDpi, Budget& budget) override {
        return reader.ReadPage(index, std::max(pdfDpi, 1), budget);
    }

private:
    PdfReader reader;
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
