// Deep copies of images as the stand-in core makes them: for the image buffer of an adapter, for
// the image units and for the router's original images.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZembrixCoreStandIn.h"

namespace {

using namespace zembrix::basic_structures;
using zembrix::intermediate_results::CColourImageUnit;
using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::intermediate_results::IRUT_COLOUR_IMAGE;

// The adapter reports nothing to fetch, so GetImage can only return what AddImageToBuffer put into
// its buffer.
class BufferOnly : public CImageSourceAdapter {
public:
    bool HasNextImageToFetch() const override { return false; }
};

// Units are freed through Release, so the unique_ptr below needs this deleter instead of delete.
struct ReleaseUnit {
    void operator()(CIntermediateResultUnit* unit) const { unit->Release(); }
};

using Check = std::function<void(const CImageData& copy)>;

// Each way the core copies an image, handing `check` the copy while it lives.
const std::vector<std::pair<std::string, std::function<void(const CImageData&, const Check&)>>> kCopies = {
        {"CopyImage", [](const CImageData& image, const Check& check) { check(*zembrix::standin::CopyImage(image)); }},
        {"image buffer",
         [](const CImageData& image, const Check& check) {
             BufferOnly adapter;
             // The image here is a local the adapter must not own. Passing true has the buffer
             // keep its own copy, which GetImage then hands to the caller as a separate object.
             adapter.AddImageToBuffer(&image, true);
             std::unique_ptr<CImageData> copy(adapter.GetImage());
             ASSERT_NE(copy, nullptr);
             check(*copy);
         }},
        {"image unit",
         [](const CImageData& image, const Check& check) {
             // The static_cast relies on MakeUnit(IRUT_COLOUR_IMAGE) returning a CColourImageUnit.
             // SetImageData stores a copy, and the unit must stay alive while check inspects it.
             std::unique_ptr<CIntermediateResultUnit, ReleaseUnit> unit(zembrix::standin::MakeUnit(IRUT_COLOUR_IMAGE));
             auto* imageUnit = static_cast<CColourImageUnit*>(unit.get());
             ASSERT_EQ(imageUnit->SetImageData(&image), EC_OK);
             ASSERT_NE(imageUnit->GetImageData(), nullptr);
             check(*imageUnit->GetImageData());
         }},
};

// Every copy path is tried with every case below. Layout, orientation and tag must carry over, and
// the tag must be a separate object with the same page number. Bytes are copied into new storage
// only when there is both a pointer and a non-zero length; otherwise the copy has a null pointer
// and length 0.
TEST(ImageCopy, KeepsLayoutAndTagAndCopiesOnlyBytesThatExist) {
    unsigned char pixels[] = {1, 2, 3, 4, 5, 6};
    const CFileImageTag tag("page.png", 2, 3);
    struct Case {
        const char* name;
        const unsigned char* bytes;
        unsigned long length;
    };
    // An image without bytes may still claim a length: its copy has neither, instead of as many
    // bytes of whatever the heap held.
    const Case cases[] = {
        {"with bytes", pixels, sizeof pixels},
        {"without bytes", nullptr, sizeof pixels},
        {"of no length", pixels, 0},
    };
    for (const auto& [way, copy] : kCopies) {
        for (const Case& c : cases) {
            SCOPED_TRACE(way + ", an image " + c.name);
            // The arguments are length, bytes, no deleter (the image does not free pixels), width
            // 3, height 2, stride 3, grayscale format, orientation 90, and the tag.
            const CImageData image(c.length, c.bytes, nullptr, 3, 2, 3, IPF_GRAYSCALED, 90, &tag);
            copy(image, [&](const CImageData& copied) {
                EXPECT_EQ(copied.GetWidth(), 3);
                EXPECT_EQ(copied.GetHeight(), 2);
                EXPECT_EQ(copied.GetStride(), 3);
                EXPECT_EQ(copied.GetImagePixelFormat(), IPF_GRAYSCALED);
                EXPECT_EQ(copied.GetOrientation(), 90);
                ASSERT_NE(copied.GetImageTag(), nullptr);
                EXPECT_NE(copied.GetImageTag(), &tag);
                EXPECT_EQ(static_cast<const CFileImageTag*>(copied.GetImageTag())->GetPageNumber(), 2);
                if (c.bytes != nullptr && c.length > 0) {
                    ASSERT_EQ(copied.GetBytesLength(), c.length);
                    ASSERT_NE(copied.GetBytes(), nullptr);
                    // A different address proves the bytes were copied rather than shared with the
                    // source array.
                    EXPECT_NE(copied.GetBytes(), c.bytes);
                    EXPECT_EQ(std::vector<unsigned char>(copied.GetBytes(), copied.GetBytes() + c.length),
                              std::vector<unsigned char>(c.bytes, c.bytes + c.length));
                } else {
                    EXPECT_EQ(copied.GetBytes(), nullptr);
                    EXPECT_EQ(copied.GetBytesLength(), 0u);
                }
            });
        }
    }
}

} // namespace
