// JPEGs damaged in their data and JPEGs cut short, captured from a file and from bytes: a whole
// file whose data meets a marker before its image ends is refused as damaged, never as truncated;
// a file that ends early is refused as truncated; where libjpeg goes on over damaged data, the
// image is read.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HostileInputs.h"
#include "TempDir.h"
#include "WrittenImages.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"

namespace {

using zembrix::pul::CCapturedResult;
using zembrix::pul::COrvantaRouter;
using zembrix_damaged_jpegs::DataAt;
using zembrix_damaged_jpegs::ScanDataStart;
using zembrix_damaged_jpegs::WithMarkerInData;

// The router gives damaged and truncated files the same code, EC_IMAGE_READ_FAILED, so only these
// exact messages tell the two cases apart.
constexpr const char* kDamaged = "Failed to read the JPEG image: it is damaged.";
constexpr const char* kTruncated = "Failed to read the JPEG image: it is truncated.";

// A picture of noise over gradients, whose data runs to some kilobytes.
Bytes Picture(int components, const std::function<void(jpeg_compress_struct&)>& setUp) {
    // Each row holds x plus twice y plus noise below 64, cast to a byte. Seeding the noise by y +
    // 1 makes every run produce the same picture, so any failure repeats.
    return JpegOf(160, 120, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB, setUp, [](int y, Bytes& row) {
        std::minstd_rand noise(static_cast<unsigned>(y) + 1);
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>(x + 2 * y + noise() % 64);
    });
}

// ReadOrDamaged accepts either outcome, because whether changed bytes lead libjpeg into a marker
// depends on where they land. A failure must still carry the damaged message.
enum class Expect { Damaged, Truncated, ReadOrDamaged };

struct Damage {
    std::string name;
    Bytes bytes;
    Expect expect;
};

// Each of four shares of the data gets six cases: three marker insertions, a flip, a zeroing and a
// cut. Three cuts at fixed places follow, giving 4 × 6 + 3 = 27 cases for each picture.
std::vector<Damage> Damages(const Bytes& jpeg) {
    std::vector<Damage> damages;
    const double shares[] = {0.1, 0.35, 0.6, 0.9};
    for (double share : shares) {
        // For example, a share of 0.35 gives " at 35% of the data".
        const std::string where = " at " + std::to_string(static_cast<int>(share * 100)) + "% of the data";
        const struct {
            unsigned char marker;
            const char* name;
        } markers[] = {{0xD9, "an end marker"}, {0xC4, "a Huffman table marker"}, {0xD0, "a restart marker"}};
        for (const auto& marker : markers) {
            damages.push_back({std::string(marker.name) + " put in" + where, WithMarkerInData(jpeg, share, marker.marker),
                               Expect::Damaged});
        }
        Bytes flipped = jpeg;
        // XOR with the nonzero 0x5A changes each of the four bytes, whatever its value was.
        for (std::size_t at = DataAt(jpeg, share), end = at + 4; at < end; ++at) flipped[at] ^= 0x5A;
        damages.push_back({"four bytes flipped" + where, flipped, Expect::ReadOrDamaged});
        Bytes zeroed = jpeg;
        for (std::size_t at = DataAt(jpeg, share), end = at + 16; at < end; ++at) zeroed[at] = 0;
        damages.push_back({"sixteen bytes zeroed" + where, zeroed, Expect::ReadOrDamaged});
        // The cut uses the same offset as the other damage at this share, so the file ends inside
        // its scan data and must be reported as truncated, not damaged.
        damages.push_back({"cut" + where, Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(DataAt(jpeg, share))),
                           Expect::Truncated});
    }
    // This case keeps only the first 40 bytes of the file.
    damages.push_back({"cut in its header", Bytes(jpeg.begin(), jpeg.begin() + 40), Expect::Truncated});
    damages.push_back({"cut at its scan's data", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(ScanDataStart(jpeg))),
                       Expect::Truncated});
    // Dropping the last two bytes removes only the two-byte end-of-image marker, so all the image
    // data is still there but the file is short.
    damages.push_back({"cut before its end marker", Bytes(jpeg.begin(), jpeg.end() - 2), Expect::Truncated});
    return damages;
}

TEST(DamagedJpegs, AreToldFromTruncatedOnesThroughCapturesOfFilesAndBytes) {
    const struct {
        const char* name;
        Bytes jpeg;
    } pictures[] = {
        {"colour", Picture(3, [](jpeg_compress_struct&) {})},
        {"gray", Picture(1, [](jpeg_compress_struct&) {})},
        {"progressive", Picture(3, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); })},
        {"restart markers every 4 blocks", Picture(3, [](jpeg_compress_struct& info) { info.restart_interval = 4; })},
    };
    // One directory and one router serve every picture and every case, and Patient is applied to
    // the router before any capture.
    const TempDir dir;
    COrvantaRouter router;
    Patient(router);
    int damagedSeen = 0;
    for (const auto& picture : pictures) {
        for (const Damage& damage : Damages(picture.jpeg)) {
            // Every case overwrites the same file name, and both captures of a case finish before
            // the next case writes it.
            const std::string path = dir.Write("damaged.jpg", damage.bytes);
            for (bool fromFile : {true, false}) {
                SCOPED_TRACE(std::string(picture.name) + ", " + damage.name + (fromFile ? ", from a file" : ", from bytes"));
                // Each case is captured twice, once from the path and once from the same bytes in
                // memory, and both captures are held to the same expectation.
                CCapturedResult* result = fromFile ? router.Capture(path.c_str())
                                                   : router.Capture(damage.bytes.data(), static_cast<int>(damage.bytes.size()));
                ASSERT_NE(result, nullptr);
                const int code = result->GetErrorCode();
                const std::string message = result->GetErrorString();
                // The code and message are copied out before Release, and the result is not
                // touched after it.
                result->Release();
                switch (damage.expect) {
                case Expect::Damaged:
                    EXPECT_EQ(code, EC_IMAGE_READ_FAILED);
                    EXPECT_EQ(message, kDamaged);
                    break;
                case Expect::Truncated:
                    EXPECT_EQ(code, EC_IMAGE_READ_FAILED);
                    EXPECT_EQ(message, kTruncated);
                    break;
                case Expect::ReadOrDamaged:
                    // A zero code means the image was read and counts for nothing. A nonzero code
                    // is tallied so that the check after the loops shows at least one changed file
                    // was refused.
                    if (code != 0) {
                        EXPECT_EQ(message, kDamaged) << code;
                        ++damagedSeen;
                    }
                    break;
                }
            }
        }
    }
    // Some bytes flipped or zeroed lead the data to a marker too soon.
    EXPECT_GT(damagedSeen, 0);
}

} // namespace
