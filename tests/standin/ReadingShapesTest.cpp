// Shapes of linear symbols measured against zxing-cpp read directly on the same pixels: each
// image holds one symbol, and the stand-in reads it wherever zxing's ReadBarcode does, and nothing
// else (no second reading of a part of it).
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DecoderNames.h"
#include "ReadingCorpus.h"
#include "ZembrixBarcodeReaderStandIn.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix_corpus::CorpusImage;
using zembrix_corpus::Expected;
using zembrix_corpus::NameOf;

// Whether zxing's ReadBarcode, with its defaults, reads the image's symbol. It is read in a child
// process: zxing-cpp 1.4 can end the process on a failed assertion (a GS1 DataBar seen on many
// rows), and then reads nothing.
bool ZxingReads(const CorpusImage& image) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
        const ZXing::Result result = ZXing::ReadBarcode(view);
        _exit(result.isValid() && Expected{NameOf(result.format()), result.text()} == image.expected.front() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<Expected> StandInReads(const CorpusImage& image) {
    const CImageData data(static_cast<unsigned long>(image.pixels.size()), image.pixels.data(), nullptr, image.width,
                          image.height, image.width, zembrix::basic_structures::IPF_GRAYSCALED);
    zembrix::kex::CDecodedBarcodesResult* result = zembrix::standin::DecodeBarcodes(&data, "shape");
    std::vector<Expected> found;
    if (result == nullptr) return found;
    for (int index = 0; index < result->GetItemsCount(); ++index) {
        const zembrix::kex::CBarcodeResultItem* item = result->GetItem(index);
        found.push_back({item->GetFormatString(), item->GetText()});
    }
    result->Release();
    return found;
}

std::string Listed(const std::vector<Expected>& symbols) {
    std::ostringstream text;
    for (const Expected& symbol : symbols) text << " " << symbol.format << " \"" << symbol.text << "\"";
    return symbols.empty() ? " nothing" : text.str();
}

// Reads each image both ways: where zxing reads the symbol the stand-in reads it once and nothing
// else; where zxing does not, the stand-in reads one symbol at most (a line across some of the bars
// of a symbol turned so far that no line crosses all of them can read as a shorter one, to either
// reader). Returns how many images zxing read, so that a table cannot pass empty.
int ExpectReadAsZxingReads(const std::vector<CorpusImage>& images) {
    int zxingRead = 0;
    for (const CorpusImage& image : images) {
        const bool zxing = ZxingReads(image);
        zxingRead += zxing ? 1 : 0;
        const std::vector<Expected> found = StandInReads(image);
        const bool right = zxing ? found == image.expected : found.size() <= 1;
        EXPECT_TRUE(right) << image.name << (zxing ? " (zxing reads it)" : " (zxing does not read it)") << ": read"
                           << Listed(found);
    }
    return zxingRead;
}

// Lines longer than zxing's 16-bit runs can span: the symbol at the start, the middle and the end
// of a strip, every linear format, the strip a pixel narrower than 65,536 to far wider.
TEST(ReadingShapes, LinearSymbolsInStripsWiderThanARunCanSpan) {
    std::vector<CorpusImage> images;
    const char* const formats[] = {"CODE_128", "CODE_39", "CODE_93", "CODABAR", "ITF", "EAN_8",
                                   "EAN_13", "UPC_A", "UPC_E", "GS1_DATABAR", "GS1_DATABAR_EXPANDED"};
    for (const char* format : formats) images.push_back(zembrix_corpus::LinearShape(format, "", 4, 50, 0, 70000, 300, 35000, 150));
    for (const int width : {65535, 65536, 100000}) {
        for (const int x : {600, width / 2, width - 600}) {
            images.push_back(zembrix_corpus::LinearShape("CODE_128", "", 4, 50, 0, width, 300, x, 150));
        }
    }
    images.push_back(zembrix_corpus::LinearShape("CODE_128", "", 4, 300, 0, 70000, 1600, 35000, 800));
    // Across: the strip stands on its end.
    const CorpusImage lying = zembrix_corpus::LinearShape("CODE_128", "", 4, 50, 0, 70000, 300, 35000, 150);
    CorpusImage standing = lying;
    standing.name = "standing " + lying.name;
    std::swap(standing.width, standing.height);
    for (int y = 0; y < lying.height; ++y) {
        for (int x = 0; x < lying.width; ++x) {
            standing.pixels[static_cast<std::size_t>(x) * standing.width + (lying.height - 1 - y)] =
                lying.pixels[static_cast<std::size_t>(y) * lying.width + x];
        }
    }
    images.push_back(std::move(standing));
    EXPECT_GE(ExpectReadAsZxingReads(images), static_cast<int>(images.size()) / 2);
}

// GS1 DataBar symbols turned so that no row crosses all of them: zxing joins pairs of characters
// from different rows, wherever on the page the symbol lies.
TEST(ReadingShapes, TurnedDataBarsAnywhereOnAPage) {
    struct Page {
        int width;
        int height;
        std::vector<int> middles;  // of the symbol, down the page
    };
    const Page pages[] = {{1200, 1600, {500, 800, 1100}}, {1600, 520, {260}}};
    std::vector<CorpusImage> images;
    for (const char* format : {"GS1_DATABAR", "GS1_DATABAR_EXPANDED"}) {
        for (int degrees = 0; degrees <= 90; degrees += 5) {
            for (const double module : {2.0, 4.0}) {
                for (const Page& page : pages) {
                    for (const int y : page.middles) {
                        try {
                            images.push_back(zembrix_corpus::LinearShape(format, "", module, 0, degrees, page.width,
                                                                         page.height, page.width / 2, y));
                        } catch (const std::invalid_argument&) {
                            // Turned, the symbol is taller than the page.
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(images.size(), 200u);
    EXPECT_GE(ExpectReadAsZxingReads(images), static_cast<int>(images.size()) / 2);
}

// A line across a turned symbol that crosses only some of its bars can read as a shorter symbol of
// the same format, which a reading of the whole symbol then holds.
TEST(ReadingShapes, TurnedSymbolsAreReadWithoutPartsOfThem) {
    std::vector<CorpusImage> images;
    for (int degrees = 0; degrees < 180; degrees += 5) {
        images.push_back(zembrix_corpus::LinearShape("ITF", "12345678", 4, 0, degrees, 800, 800, 400, 400));
        images.push_back(zembrix_corpus::LinearShape("CODE_128", "12345678", 4, 0, degrees, 800, 800, 400, 400));
    }
    EXPECT_GE(ExpectReadAsZxingReads(images), static_cast<int>(images.size()) / 2);
}

// Symbols only a few pixels high on pages of more than 1,024 lines, where not every line is read:
// every height and every place among the lines read, along the rows and down the columns.
TEST(ReadingShapes, LowSymbolsOnTallPages) {
    std::vector<CorpusImage> images;
    for (const char* format : {"CODE_128", "EAN_13", "ITF"}) {
        for (const int rows : {1, 2, 3, 4}) {
            for (int shift = 0; shift < 10; ++shift) {
                images.push_back(zembrix_corpus::LinearShape(format, "", 2, rows, 0, 1000, 1431, 500, 700 + shift));
                images.push_back(zembrix_corpus::LinearShape(format, "", 2, rows, 90, 1300, 900, 650 + shift, 450));
            }
        }
    }
    EXPECT_GE(ExpectReadAsZxingReads(images), static_cast<int>(images.size()) / 4);
}

} // namespace
