// Shapes of linear symbols measured against zxing-cpp read directly on the same pixels: the
// stand-in reads a symbol wherever zxing does, and nothing else (no second reading of a part of
// it), one symbol to an image or a few beside one another.
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DecoderNames.h"
#include "DirectReading.h"
#include "ReadingCorpus.h"
#include "ZembrixBarcodeReaderStandIn.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix_corpus::Arrangement;
using zembrix_corpus::CorpusImage;
using zembrix_corpus::Expected;
using zembrix_corpus::LinearSymbol;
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

// What zxing's ReadBarcodes reads in the image; where its pyramid ends the process (it meets a
// linear symbol on two of its layers), what it reads without the pyramid.
std::vector<Expected> ZxingReadsEvery(const CorpusImage& image) {
    bool ended = false;
    ZXing::DecodeHints hints = zembrix_corpus::DirectHints(image);
    std::vector<Expected> found = zembrix_corpus::ReadDirectlyApart(image, hints, ended);
    if (ended) found = zembrix_corpus::ReadDirectlyApart(image, hints.setTryDownscale(false), ended);
    return found;
}

// Reads each page both ways. Where zxing reads every symbol the page holds, the stand-in reads them
// all, each once, and nothing else: no neighbour dropped, no reading of a part of one. Where zxing
// misses some, the stand-in still reads each one that zxing reads (and may, as zxing may, read
// parts of the others, where no line crosses all their bars). Returns how many pages zxing read
// whole, so that a table cannot pass empty.
int ExpectEverySymbolZxingReads(const std::vector<CorpusImage>& images) {
    int whole = 0;
    for (const CorpusImage& image : images) {
        const std::vector<Expected> zxing = ZxingReadsEvery(image);
        std::vector<Expected> expected = image.expected;
        std::sort(expected.begin(), expected.end());
        std::vector<Expected> read;
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(read), [&zxing](const Expected& symbol) {
            return std::find(zxing.begin(), zxing.end(), symbol) != zxing.end();
        });
        std::vector<Expected> found = StandInReads(image);
        std::sort(found.begin(), found.end());
        const bool all = read == expected;
        whole += all ? 1 : 0;
        const bool right =
            all ? found == expected : std::includes(found.begin(), found.end(), read.begin(), read.end());
        EXPECT_TRUE(right) << image.name << ": zxing reads" << Listed(zxing) << ", the stand-in" << Listed(found);
    }
    return whole;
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

// Two symbols of one format, the shorter's text held in the longer's, as a label shows a serial
// number beside a longer code that holds it: each a symbol of its own, however near, on either
// side, across or down the page or turned. Beside them in one table, turned ITF symbols: a line
// across some of the bars of one, in through its top or bottom edge, can read as a shorter ITF
// on the symbol's own bars, which is no symbol of its own.
TEST(ReadingShapes, ASymbolBesideALongerOneHoldingItsTextIsKeptAndAPartOfOneIsNot) {
    struct Pair {
        LinearSymbol longer;
        LinearSymbol shorter;
    };
    const Pair pairs[] = {
        {{"CODE_128", "ABCDEFGHIJKL", "ABCDEFGHIJKL"}, {"CODE_128", "DEFG", "DEFG"}},
        {{"CODE_128", "0123456789012345", "0123456789012345"}, {"CODE_128", "4567", "4567"}},
        {{"CODE_39", "ZX-39 PART7", "ZX-39 PART7"}, {"CODE_39", "PART7", "PART7"}},
        {{"CODE_93", "CODE93 TEST", "CODE93 TEST"}, {"CODE_93", "TEST", "TEST"}},
        {{"ITF", "30712345000010", "30712345000010"}, {"ITF", "712345", "712345"}},
        // Codabar's start and stop characters are no part of its text.
        {{"CODABAR", "A401562837B", "401562837"}, {"CODABAR", "A1562B", "1562"}},
        {{"GS1_DATABAR_EXPANDED", "[01]98898765432106[3202]012345[15]991231",
          "(01)98898765432106(3202)012345(15)991231"},
         {"GS1_DATABAR_EXPANDED", "[3202]012345", "(3202)012345"}},
    };
    std::vector<CorpusImage> images;
    int index = 0;
    for (const Pair& pair : pairs) {
        for (const int gap : {0, 10, 40, 150}) {
            for (const bool longerFirst : {true, false}) {
                for (const double degrees : {0.0, 90.0, 20.0}) {
                    Arrangement arrangement;
                    arrangement.module = 3;
                    arrangement.rows = 30;
                    arrangement.gap = gap;
                    arrangement.degrees = degrees;
                    arrangement.align = (index++ % 3) / 2.0;
                    images.push_back(zembrix_corpus::LinearGroup(
                        longerFirst ? std::vector<LinearSymbol>{pair.longer, pair.shorter}
                                    : std::vector<LinearSymbol>{pair.shorter, pair.longer},
                        arrangement));
                }
            }
        }
    }
    const std::size_t neighbours = images.size();
    // Pages of 1,600 lines are read on a pyramid of layers, and only every third line of the finest.
    for (const char* data : {"12345678", "123456789012"}) {
        for (const double module : {3.0, 6.0}) {
            for (const int page : {800, 1600}) {
                for (int degrees = 10; degrees < 180; degrees += 20) {
                    try {
                        images.push_back(zembrix_corpus::LinearShape("ITF", data, module, 0, degrees, page, page,
                                                                     page / 2, page / 2));
                    } catch (const std::invalid_argument&) {
                        // The symbol is larger than the page.
                    }
                }
            }
        }
    }
    EXPECT_GE(ExpectEverySymbolZxingReads(images), static_cast<int>(neighbours) / 2);
}

// A GS1 DataBar Expanded beside a GS1 DataBar on a page seen at a slant, its top or its right edge
// narrowed by a fifth: zxing asks its DataBar Expanded reader after its DataBar one, and a row or
// band the DataBar stops is read for DataBar Expanded on its own as well. The stand-in reads each
// symbol wherever zxing reads it.
TEST(ReadingShapes, ADataBarExpandedBesideADataBarAtASlant) {
    const LinearSymbol expanded{"GS1_DATABAR_EXPANDED", "[01]98898765432106[3202]012345[15]991231",
                                "(01)98898765432106(3202)012345(15)991231"};
    const LinearSymbol dataBar{"GS1_DATABAR", "0950110153001", "09501101530010"};
    std::vector<CorpusImage> images;
    for (const double keystone : {0.2, -0.2}) {
        for (const double degrees : {0.0, 90.0, 180.0, 270.0}) {
            for (const bool dataBarFirst : {true, false}) {
                for (const double module : {2.0, 2.25, 2.5}) {
                    for (const int gap : {40, 70, 100}) {
                        for (const double align : {0.15, 0.3, 0.85}) {
                            Arrangement arrangement;
                            arrangement.module = module;
                            arrangement.gap = gap;
                            arrangement.beside = true;
                            arrangement.align = align;
                            arrangement.degrees = degrees;
                            arrangement.keystone = keystone;
                            images.push_back(zembrix_corpus::LinearGroup(
                                dataBarFirst ? std::vector<LinearSymbol>{dataBar, expanded}
                                             : std::vector<LinearSymbol>{expanded, dataBar},
                                arrangement));
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(ExpectEverySymbolZxingReads(images), 6);
}

} // namespace
