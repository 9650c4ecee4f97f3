// JPEGs of several scans keep the coefficients of the whole image while they are read, whether
// progressive or sequential with a scan for each component: they are admitted by those too.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdint>
#include <string>

#include "HostileInputs.h"
#include "ImageDecoder.h"

namespace {

// A sequential scan of each component on its own, in turn.
const jpeg_scan_info kScanEach[] = {
    {1, {0, 0, 0, 0}, 0, 63, 0, 0}, {1, {1, 0, 0, 0}, 0, 63, 0, 0}, {1, {2, 0, 0, 0}, 0, 63, 0, 0}};

TEST(JpegScans, AreAdmittedByTheCoefficientsTheyKeep) {
    constexpr int kSide = 256;
    const struct {
        const char* name;
        std::function<void(jpeg_compress_struct&)> setUp;
        bool keepsCoefficients;
    } kinds[] = {
        {"one interleaved scan", [](jpeg_compress_struct&) {}, false},
        {"progressive", [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); }, true},
        {"a sequential scan for each component",
         [](jpeg_compress_struct& info) {
             info.scan_info = kScanEach;
             info.num_scans = 3;
         },
         true},
    };
    const std::uint64_t pixels = std::uint64_t{kSide} * kSide;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes jpeg = JpegOf(kSide, kSide, 3, JCS_RGB, kind.setUp, [](int y, Bytes& row) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>(x + y);
        });
        // Room for the pixels, not for the coefficients (two bytes each of three components) besides.
        for (const std::uint64_t bytes : {pixels * 4, pixels * 10}) {
            zembrix::codec::Document document;
            ASSERT_EQ(document.Open(jpeg.data(), jpeg.size()).code, 0);
            zembrix::codec::Budget budget;
            budget.bytes = bytes;
            const zembrix::codec::Page page = document.Read(0, 72, budget);
            const bool fits = bytes >= pixels * 9 || !kind.keepsCoefficients;
            EXPECT_EQ(page.image != nullptr, fits) << bytes << " bytes: " << page.message;
            EXPECT_EQ(page.pastByteBudget, !fits);
        }
    }
}

} // namespace
