// Linear symbols read on many rows: zxing-cpp's own multi-symbol reading aborts the process on
// them (a failed assertion) when one turns up twice, on a smaller layer of its pyramid or as a
// second copy. The stand-in's decoder must read them all, and survive.
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BarcodeControl.h"
#include "ZembrixBarcodeReaderStandIn.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::kex::BarcodeFormat;
using zembrix_test_control::EncodeBarcode;
using zembrix_test_control::EncodedImage;

// A white grayscale page that symbols are pasted onto.
struct Page {
    int width;
    int height;
    std::vector<unsigned char> pixels;

    Page(int pageWidth, int pageHeight)
        : width(pageWidth), height(pageHeight), pixels(static_cast<std::size_t>(pageWidth) * pageHeight, 255) {}

    // Pastes the symbol with its top left corner at (left, top), turned clockwise by `turn` degrees.
    void Paste(const EncodedImage& symbol, int left, int top, int turn = 0) {
        for (int y = 0; y < symbol.height; ++y) {
            for (int x = 0; x < symbol.width; ++x) {
                int tx = x, ty = y;
                if (turn == 90) tx = symbol.height - 1 - y, ty = x;
                if (turn == 180) tx = symbol.width - 1 - x, ty = symbol.height - 1 - y;
                if (turn == 270) tx = y, ty = symbol.width - 1 - x;
                pixels.at(static_cast<std::size_t>(top + ty) * width + left + tx) =
                    symbol.pixels[static_cast<std::size_t>(y) * symbol.width + x];
            }
        }
    }
};

// A point of a page, in pixels.
struct Spot {
    double x;
    double y;
};

// The quadrilateral of the page made upright by the utility's deskewing, which interpolates as a
// scan would; width and height 0 take the quadrilateral's own.
Page Upright(const Page& page, const Spot (&corners)[4], int width = 0, int height = 0) {
    zembrix::basic_structures::CQuadrilateral quad;
    for (int corner = 0; corner < 4; ++corner) {
        quad.points[corner].Set(static_cast<int>(std::lround(corners[corner].x)),
                                static_cast<int>(std::lround(corners[corner].y)));
    }
    const CImageData image(static_cast<unsigned long>(page.pixels.size()), page.pixels.data(), nullptr, page.width,
                           page.height, page.width, zembrix::basic_structures::IPF_GRAYSCALED);
    const std::unique_ptr<CImageData> upright(
        zembrix::utility::CImageProcessor().CropAndDeskewImage(&image, quad, width, height));
    if (upright == nullptr) return Page(0, 0);
    Page result(upright->GetWidth(), upright->GetHeight());
    for (int y = 0; y < result.height; ++y) {
        const unsigned char* row = upright->GetBytes() + static_cast<std::size_t>(y) * upright->GetStride();
        std::copy(row, row + result.width, result.pixels.begin() + static_cast<std::size_t>(y) * result.width);
    }
    return result;
}

// The page turned clockwise by `degrees` about its middle onto a square page that holds all of it,
// white where the page was not; `spots` are taken along.
Page Turned(const Page& page, double degrees, Spot (&spots)[4]) {
    const double c = std::cos(degrees * M_PI / 180);
    const double s = std::sin(degrees * M_PI / 180);
    const int side = static_cast<int>(std::ceil(std::hypot(page.width, page.height))) + 20;
    const Spot from{(page.width - 1) / 2.0, (page.height - 1) / 2.0};
    const Spot to{(side - 1) / 2.0, (side - 1) / 2.0};
    // The corners of the new page, where they lie on the old one.
    Spot corners[4] = {{0, 0}, {side - 1.0, 0}, {side - 1.0, side - 1.0}, {0, side - 1.0}};
    for (Spot& corner : corners) {
        const double dx = corner.x - to.x;
        const double dy = corner.y - to.y;
        corner = {from.x + c * dx + s * dy, from.y - s * dx + c * dy};
    }
    for (Spot& spot : spots) {
        const double dx = spot.x - from.x;
        const double dy = spot.y - from.y;
        spot = {to.x + c * dx - s * dy, to.y + s * dx + c * dy};
    }
    return Upright(page, corners, side, side);
}

struct Symbol {
    BarcodeFormat format;
    std::string text;
    int angle;
    zembrix::basic_structures::CQuadrilateral location;
};

std::vector<Symbol> Decode(const Page& page) {
    const CImageData image(static_cast<unsigned long>(page.pixels.size()), page.pixels.data(), nullptr, page.width,
                           page.height, page.width, zembrix::basic_structures::IPF_GRAYSCALED);
    zembrix::kex::CDecodedBarcodesResult* result = zembrix::standin::DecodeBarcodes(&image, "linear");
    std::vector<Symbol> symbols;
    if (result == nullptr) return symbols;
    for (int index = 0; index < result->GetItemsCount(); ++index) {
        const zembrix::kex::CBarcodeResultItem* item = result->GetItem(index);
        symbols.push_back({item->GetFormat(), item->GetText(), item->GetAngle(), item->GetLocation()});
    }
    result->Release();
    return symbols;
}

// Corner 0 to 1 runs along the symbol as it reads, corner 0 to 3 down across it.
void ExpectCornersFollowTheAngle(const Symbol& symbol, const std::string& name) {
    const auto& p = symbol.location.points;
    const double along = std::atan2(p[1][1] - p[0][1], p[1][0] - p[0][0]) * 180 / M_PI;
    const double down = std::atan2(p[3][1] - p[0][1], p[3][0] - p[0][0]) * 180 / M_PI;
    const auto near = [](double degrees, int expected) {
        const double difference = std::fmod(std::fabs(degrees - expected) + 360.0, 360.0);
        return std::min(difference, 360.0 - difference) < 10;
    };
    EXPECT_TRUE(near(along, symbol.angle)) << name << ": along " << along << ", angle " << symbol.angle;
    EXPECT_TRUE(near(down, symbol.angle + 90)) << name << ": down " << down << ", angle " << symbol.angle;
}

struct TallCase {
    const char* name;
    BarcodeFormat format;
    const char* content;
    const char* text;
};

// Each is taller and wider than the size above which zxing also reads a downscaled copy, where it
// finds the symbol again.
TEST(LinearSymbols, TallSymbolsOfEveryLinearFormatAreReadOnceOverTheirWholeHeight) {
    const TallCase cases[] = {
        {"Code 128", zembrix::kex::BF_CODE_128, "Code-128 0042", "Code-128 0042"},
        {"Code 39", zembrix::kex::BF_CODE_39, "TALL39", "TALL39"},
        {"Code 93", zembrix::kex::BF_CODE_93, "TALL93", "TALL93"},
        {"EAN-13", zembrix::kex::BF_EAN_13, "5901234123457", "5901234123457"},
        {"EAN-8", zembrix::kex::BF_EAN_8, "96385074", "96385074"},
        {"UPC-A", zembrix::kex::BF_UPC_A, "036000291452", "036000291452"},
        {"UPC-E", zembrix::kex::BF_UPC_E, "01234565", "01234565"},
        {"ITF", zembrix::kex::BF_ITF, "12345678", "12345678"},
        {"Codabar", zembrix::kex::BF_CODABAR, "A12345B", "12345"},
    };
    for (const TallCase& c : cases) {
        const EncodedImage symbol = EncodeBarcode(c.format, c.content, 700, 1500);
        Page page(symbol.width + 40, symbol.height + 40);
        page.Paste(symbol, 20, 20);
        const std::vector<Symbol> symbols = Decode(page);
        ASSERT_EQ(symbols.size(), 1u) << c.name;
        EXPECT_EQ(symbols[0].format, c.format) << c.name;
        EXPECT_EQ(symbols[0].text, c.text) << c.name;
        EXPECT_EQ(symbols[0].angle, 0) << c.name;
        const zembrix::basic_structures::CRect box = symbols[0].location.GetBoundingRect();
        EXPECT_LE(box.top, 20 + symbol.height / 20) << c.name;
        EXPECT_GE(box.bottom, 20 + symbol.height - symbol.height / 20) << c.name;
        EXPECT_GE(box.left, 20) << c.name;
        EXPECT_LE(box.right, 20 + symbol.width) << c.name;
        ExpectCornersFollowTheAngle(symbols[0], c.name);
    }
}

struct ArrangementCase {
    const char* name;
    int turn;
    int copies;        // side by side, as the symbol reads
    int expectedAngle;
};

TEST(LinearSymbols, CopiesOfOneSymbolAndTurnedSymbolsAreEachReadOnce) {
    const ArrangementCase cases[] = {
        {"two copies in a row", 0, 2, 0},
        {"three copies in a row", 0, 3, 0},
        {"turned a quarter clockwise", 90, 1, 90},
        {"upside down", 180, 1, 180},
        {"turned a quarter anticlockwise", 270, 1, 270},
        {"two copies turned a quarter", 90, 2, 90},
    };
    const EncodedImage symbol = EncodeBarcode(zembrix::kex::BF_CODE_128, "Twice 128", 600, 900);
    for (const ArrangementCase& c : cases) {
        const bool upright = c.turn == 0 || c.turn == 180;
        const int along = upright ? symbol.width : symbol.height;
        const int across = upright ? symbol.height : symbol.width;
        const int pageAlong = c.copies * (along + 30) + 30;
        Page page(upright ? pageAlong : across + 60, upright ? across + 60 : pageAlong);
        for (int copy = 0; copy < c.copies; ++copy) {
            const int offset = 30 + copy * (along + 30);
            page.Paste(symbol, upright ? offset : 30, upright ? 30 : offset, c.turn);
        }
        const std::vector<Symbol> symbols = Decode(page);
        ASSERT_EQ(symbols.size(), static_cast<std::size_t>(c.copies)) << c.name;
        for (const Symbol& found : symbols) {
            EXPECT_EQ(found.text, "Twice 128") << c.name;
            EXPECT_EQ(found.angle, c.expectedAngle) << c.name;
            ExpectCornersFollowTheAngle(found, c.name);
        }
        if (c.copies > 1) {
            const auto first = symbols[0].location.GetBoundingRect();
            const auto second = symbols[1].location.GetBoundingRect();
            EXPECT_TRUE(first.right < second.left || second.right < first.left || first.bottom < second.top ||
                        second.bottom < first.top)
                << c.name << ": the copies overlap";
        }
    }
}

// A symbol only a few pixels high, among others: read on two lines at least, or not at all.
TEST(LinearSymbols, SymbolsOfEverySizeOnOnePageAreAllRead) {
    Page page(1400, 1300);
    page.Paste(EncodeBarcode(zembrix::kex::BF_CODE_128, "short", 400, 6), 20, 20);
    page.Paste(EncodeBarcode(zembrix::kex::BF_EAN_13, "5901234123457", 500, 1100), 20, 100);
    page.Paste(EncodeBarcode(zembrix::kex::BF_QR_CODE, "matrix beside"), 700, 100);
    page.Paste(EncodeBarcode(zembrix::kex::BF_CODE_39, "WIDE", 1300, 60), 20, 1220);
    std::vector<std::string> texts;
    for (const Symbol& symbol : Decode(page)) texts.push_back(symbol.text);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"5901234123457", "WIDE", "matrix beside", "short"}));
}

// Symbols side by side on the same lines, the second fainter, on paper of several greys: the
// lines read for the first are read again for the second wherever zxing reads the second alone,
// down to a contrast too low for it.
TEST(LinearSymbols, AFaintSymbolBesideADarkOneIsReadWhereverZxingReadsItAlone) {
    const EncodedImage dark = EncodeBarcode(zembrix::kex::BF_CODE_128, "dark one", 400, 120);
    const EncodedImage faint = EncodeBarcode(zembrix::kex::BF_CODE_128, "faint one", 400, 120);
    int zxingRead = 0;
    int zxingMissed = 0;
    for (const int paper : {255, 161, 64}) {
        for (int contrast = 2; contrast <= 40; contrast += 2) {
            Page both(900, 200);
            both.Paste(dark, 20, 40);
            both.Paste(faint, 40 + dark.width, 40);
            Page alone = both;
            for (int y = 0; y < both.height; ++y) {
                for (int x = 0; x < both.width; ++x) {
                    unsigned char& pixel = both.pixels[static_cast<std::size_t>(y) * both.width + x];
                    const bool ink = pixel < 128;
                    const bool inDark = x < 30 + dark.width;
                    pixel = static_cast<unsigned char>(!ink ? paper : inDark ? 0 : paper - contrast);
                    alone.pixels[static_cast<std::size_t>(y) * both.width + x] =
                        inDark ? static_cast<unsigned char>(paper) : pixel;
                }
            }
            const ZXing::Result direct = ZXing::ReadBarcode(
                ZXing::ImageView(alone.pixels.data(), alone.width, alone.height, ZXing::ImageFormat::Lum));
            const bool zxing = direct.isValid() && direct.text() == "faint one";
            (zxing ? zxingRead : zxingMissed) += 1;
            std::vector<std::string> texts;
            for (const Symbol& symbol : Decode(both)) texts.push_back(symbol.text);
            std::sort(texts.begin(), texts.end());
            const std::vector<std::string> expected =
                zxing ? std::vector<std::string>{"dark one", "faint one"} : std::vector<std::string>{"dark one"};
            EXPECT_TRUE(texts == expected || (!zxing && texts.size() == 2))
                << "paper " << paper << ", contrast " << contrast << ": read " << texts.size();
        }
    }
    EXPECT_GT(zxingRead, 0);
    EXPECT_GT(zxingMissed, 0);
}

struct TurnCase {
    const char* name;
    double turn;     // clockwise, in degrees
    int stacked;     // copies one above the other, with white between
    bool deskewed;   // read after cutting the first copy out and making it upright
};

// A symbol turned off the axes is read on bands of lines with lines between that do not read; the
// bands are one symbol, read once, while copies stacked one above the other stay apart when more
// than half their length lies between them (closer, the lines of both are one symbol to zxing too).
TEST(LinearSymbols, SymbolsOffTheAxesAreReadOnceEach) {
    const TurnCase cases[] = {
        {"turned 1 degree", 1, 1, false},
        {"turned 3 degrees", 3, 1, false},
        {"turned 7 degrees", 7, 1, false},
        {"turned 10 degrees", 10, 1, false},
        {"turned 2 degrees, deskewed", 2, 1, true},
        {"turned 6 degrees, deskewed", 6, 1, true},
        {"turned 7 degrees, deskewed", 7, 1, true},
        {"turned 30 degrees, deskewed", 30, 1, true},
        {"two stacked, turned 3 degrees", 3, 2, false},
        {"two stacked, turned 7 degrees", 7, 2, false},
        {"three stacked, upright", 0, 3, false},
    };
    const EncodedImage symbol = EncodeBarcode(zembrix::kex::BF_CODE_128, "DESKEW-2024");
    constexpr int kMargin = 20;
    const int kBetween = symbol.width / 2 + 16;
    for (const TurnCase& c : cases) {
        Page page(symbol.width + 2 * kMargin, c.stacked * (symbol.height + kBetween) - kBetween + 2 * kMargin);
        for (int copy = 0; copy < c.stacked; ++copy) {
            page.Paste(symbol, kMargin, kMargin + copy * (symbol.height + kBetween));
        }
        const double right = kMargin + symbol.width - 1.0;
        const double bottom = kMargin + symbol.height - 1.0;
        Spot first[4] = {{kMargin, kMargin}, {right, kMargin}, {right, bottom}, {kMargin, bottom}};
        const Page turned = c.turn != 0 ? Turned(page, c.turn, first) : page;
        const std::vector<Symbol> symbols = Decode(c.deskewed ? Upright(turned, first) : turned);
        EXPECT_EQ(symbols.size(), static_cast<std::size_t>(c.stacked)) << c.name;
        for (const Symbol& found : symbols) {
            EXPECT_EQ(found.text, "DESKEW-2024") << c.name;
            ExpectCornersFollowTheAngle(found, c.name);
        }
        for (std::size_t one = 0; one < symbols.size(); ++one) {
            for (std::size_t other = one + 1; other < symbols.size(); ++other) {
                const auto a = symbols[one].location.GetBoundingRect();
                const auto b = symbols[other].location.GetBoundingRect();
                EXPECT_TRUE(a.bottom < b.top || b.bottom < a.top) << c.name << ": copies " << one << " and " << other
                                                                  << " overlap";
            }
        }
        if (!c.deskewed) {
            // Each reading spans most of the lines that cross the whole of its symbol, not one
            // band of them.
            const double crossing = symbol.height - symbol.width * std::tan(c.turn * M_PI / 180);
            for (const Symbol& found : symbols) {
                const auto box = found.location.GetBoundingRect();
                EXPECT_GE(box.bottom - box.top, crossing * 3 / 4) << c.name;
            }
        }
    }
}

} // namespace
