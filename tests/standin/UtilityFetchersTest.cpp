// The stand-in utility library's image sources on their own: PDF pages as rendered, and the
// fetching thread of a proactive adapter, which every stop must end without waiting for itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PdfText.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CPDFReadingParameter;
using zembrix::utility::CFileFetcher;
using zembrix::utility::CProactiveImageSourceAdapter;

// A PDF of one page of `points` a side that draws `content`.
std::string Pdf(int points, const std::string& content) {
    const std::string box = "0 0 " + std::to_string(points) + " " + std::to_string(points);
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    return PdfText(objects);
}

std::vector<unsigned char> Pixel(const CImageData& image, int x, int y) {
    const unsigned char* at = image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride() + x * 3;
    return {at[0], at[1], at[2]};
}

TEST(PdfPages, ArePaintedInTheirColoursAtTheFetchersResolution) {
    // A page of one inch, its lower left quarter red, its upper right quarter blue.
    const std::string pdf = Pdf(72, "1 0 0 rg 0 0 36 36 re f 0 0 1 rg 36 36 36 36 re f");
    for (int dpi : {72, 144}) {
        CPDFReadingParameter parameter;
        parameter.dpi = dpi;
        CFileFetcher fetcher(parameter);
        ASSERT_EQ(fetcher.SetFile(reinterpret_cast<const unsigned char*>(pdf.data()), static_cast<int>(pdf.size())),
                  EC_OK);
        std::unique_ptr<CImageData> page(fetcher.GetImage());
        ASSERT_NE(page, nullptr) << dpi;
        EXPECT_EQ(page->GetWidth(), dpi);
        EXPECT_EQ(page->GetHeight(), dpi);
        EXPECT_EQ(page->GetImagePixelFormat(), zembrix::basic_structures::IPF_RGB_888);
        const int far = dpi - 1;
        using Colour = std::vector<unsigned char>;
        EXPECT_EQ(Pixel(*page, 0, far), (Colour{255, 0, 0})) << "lower left, " << dpi << " dpi";
        EXPECT_EQ(Pixel(*page, far, 0), (Colour{0, 0, 255})) << "upper right, " << dpi << " dpi";
        EXPECT_EQ(Pixel(*page, 0, 0), (Colour{255, 255, 255})) << "upper left, " << dpi << " dpi";
        EXPECT_EQ(Pixel(*page, far, far), (Colour{255, 255, 255})) << "lower right, " << dpi << " dpi";
        EXPECT_EQ(fetcher.GetImage(), nullptr);
    }
}

// Fetches what `next` makes, counting the calls.
class Source : public CProactiveImageSourceAdapter {
public:
    ~Source() override { CProactiveImageSourceAdapter::StopFetching(); }
    CImageData* FetchImage() override {
        ++calls;
        return next ? next(*this) : nullptr;
    }

    std::atomic<int> calls{0};
    std::function<CImageData*(Source&)> next;
};

CImageData* Blank() {
    auto* bytes = new unsigned char[4]{255, 255, 255, 255};
    return new CImageData(4, bytes, [](const unsigned char* held) { delete[] held; }, 2, 2, 2,
                          zembrix::basic_structures::IPF_GRAYSCALED);
}

template <typename Done>
bool Eventually(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(ProactiveAdapter, AStopEndsTheThreadWhileTheBufferIsFull) {
    Source source;
    source.next = [](Source&) { return Blank(); };
    source.SetMaxImageCount(2);
    source.StartFetching();
    ASSERT_TRUE(Eventually([&] { return source.GetImageCount() == 2 && source.calls.load() == 3; }));
    // The third image waits for room that nobody makes: the stop must not wait for it.
    source.StopFetching();
    EXPECT_FALSE(source.HasNextImageToFetch());
    EXPECT_EQ(source.GetImageCount(), 2);
}

TEST(ProactiveAdapter, FetchImageMayStopRestartAndDeleteItsOwnAdapter) {
    Source source;
    source.next = [](Source& self) -> CImageData* {
        if (self.calls.load() == 1) {
            self.StopFetching();
            self.StartFetching();
        }
        if (self.calls.load() == 2) self.StopFetching();
        return Blank();
    };
    source.StartFetching();
    ASSERT_TRUE(Eventually([&] { return !source.HasNextImageToFetch(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(source.calls.load(), 2);
    // Stopped from inside the second fetch: its image was dropped.
    EXPECT_EQ(source.GetImageCount(), 1);

    std::atomic<bool> deleted{false};
    auto* doomed = new Source;
    doomed->next = [flag = &deleted](Source& self) -> CImageData* {
        // The function goes with the adapter: what it needs after that is on the stack.
        std::atomic<bool>* done = flag;
        delete &self;
        *done = true;
        return Blank();
    };
    doomed->StartFetching();
    EXPECT_TRUE(Eventually([&] { return deleted.load(); }));
}

} // namespace
