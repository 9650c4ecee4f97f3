// The stand-in's barcode reading: every image a capture runs on is decoded with zxing-cpp.
#include <ZXing/ReadBarcode.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BarcodeReading.h"
#include "DecodeArea.h"
#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace standin {

namespace {

using basic_structures::CImageData;
using basic_structures::ImagePixelFormat;
using kex::BarcodeFormat;

struct FormatName {
    ZXing::BarcodeFormat decoder;
    BarcodeFormat format;
    const char* name;
};

constexpr FormatName kFormats[] = {
    {ZXing::BarcodeFormat::Code39, kex::BF_CODE_39, "CODE_39"},
    {ZXing::BarcodeFormat::Code128, kex::BF_CODE_128, "CODE_128"},
    {ZXing::BarcodeFormat::Code93, kex::BF_CODE_93, "CODE_93"},
    {ZXing::BarcodeFormat::Codabar, kex::BF_CODABAR, "CODABAR"},
    {ZXing::BarcodeFormat::ITF, kex::BF_ITF, "ITF"},
    {ZXing::BarcodeFormat::EAN13, kex::BF_EAN_13, "EAN_13"},
    {ZXing::BarcodeFormat::EAN8, kex::BF_EAN_8, "EAN_8"},
    {ZXing::BarcodeFormat::UPCA, kex::BF_UPC_A, "UPC_A"},
    {ZXing::BarcodeFormat::UPCE, kex::BF_UPC_E, "UPC_E"},
    {ZXing::BarcodeFormat::DataBar, kex::BF_GS1_DATABAR, "GS1_DATABAR"},
    {ZXing::BarcodeFormat::DataBarExpanded, kex::BF_GS1_DATABAR_EXPANDED, "GS1_DATABAR_EXPANDED"},
    {ZXing::BarcodeFormat::PDF417, kex::BF_PDF417, "PDF417"},
    {ZXing::BarcodeFormat::QRCode, kex::BF_QR_CODE, "QR_CODE"},
    {ZXing::BarcodeFormat::DataMatrix, kex::BF_DATAMATRIX, "DATAMATRIX"},
    {ZXing::BarcodeFormat::Aztec, kex::BF_AZTEC, "AZTEC"},
    {ZXing::BarcodeFormat::MaxiCode, kex::BF_MAXICODE, "MAXICODE"},
    {ZXing::BarcodeFormat::MicroQRCode, kex::BF_MICRO_QR, "MICRO_QR"},
};

const FormatName* Find(ZXing::BarcodeFormat decoder) {
    for (const FormatName& entry : kFormats) {
        if (entry.decoder == decoder) return &entry;
    }
    return nullptr;
}

// One byte of luminance a pixel, from rows of `stride` bytes, converted by `pixel`.
template <typename Pixel>
cv::Mat Convert(const unsigned char* bytes, int width, int height, int stride, Pixel pixel) {
    cv::Mat gray(height, width, CV_8UC1);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t* out = gray.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) out[x] = pixel(row, x);
    }
    return gray;
}

unsigned Scale(unsigned value, unsigned maximum) { return value * 255 / maximum; }

// The image as one byte of luminance a pixel; empty when its bytes cannot hold what its sizes say.
// Grey images, and NV21 through its luminance plane, are read where they are, without a copy.
// Binary images have one bit per pixel, the highest bit first; a set bit is white, or black when
// inverted. Colour images hold their channels in the order of their names, 16-bit pixels in
// little-endian order; pixels with alpha are laid over white.
cv::Mat Luminance(const CImageData& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int stride = image.GetStride();
    const unsigned char* bytes = image.GetBytes();
    if (bytes == nullptr || width <= 0 || height <= 0 || stride <= 0) return {};
    const ImagePixelFormat format = image.GetImagePixelFormat();
    int bitsPerPixel = 8;
    switch (format) {
        case basic_structures::IPF_BINARY:
        case basic_structures::IPF_BINARYINVERTED: bitsPerPixel = 1; break;
        case basic_structures::IPF_GRAYSCALED:
        case basic_structures::IPF_NV21: bitsPerPixel = 8; break;
        case basic_structures::IPF_RGB_565:
        case basic_structures::IPF_RGB_555: bitsPerPixel = 16; break;
        case basic_structures::IPF_RGB_888: bitsPerPixel = 24; break;
        case basic_structures::IPF_ARGB_8888: bitsPerPixel = 32; break;
        default: return {};
    }
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
    if (static_cast<std::uint64_t>(stride) < rowBytes ||
        image.GetBytesLength() < static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height)) {
        return {};
    }

    switch (format) {
        case basic_structures::IPF_GRAYSCALED:
        case basic_structures::IPF_NV21:
            // Only read: the decoding makes new images for whatever it changes.
            return cv::Mat(height, width, CV_8UC1, const_cast<unsigned char*>(bytes), static_cast<std::size_t>(stride));
        case basic_structures::IPF_BINARY:
        case basic_structures::IPF_BINARYINVERTED: {
            const std::uint8_t set = format == basic_structures::IPF_BINARY ? 255 : 0;
            return Convert(bytes, width, height, stride, [set](const unsigned char* row, int x) {
                return ((row[x / 8] >> (7 - x % 8)) & 1) != 0 ? set : static_cast<std::uint8_t>(255 - set);
            });
        }
        case basic_structures::IPF_RGB_565:
            return Convert(bytes, width, height, stride, [](const unsigned char* row, int x) {
                const unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
                return static_cast<std::uint8_t>(
                    ZXing::RGBToLum(Scale((value >> 11) & 31, 31), Scale((value >> 5) & 63, 63), Scale(value & 31, 31)));
            });
        case basic_structures::IPF_RGB_555:
            return Convert(bytes, width, height, stride, [](const unsigned char* row, int x) {
                const unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
                return static_cast<std::uint8_t>(
                    ZXing::RGBToLum(Scale((value >> 10) & 31, 31), Scale((value >> 5) & 31, 31), Scale(value & 31, 31)));
            });
        case basic_structures::IPF_RGB_888:
            return Convert(bytes, width, height, stride, [](const unsigned char* row, int x) {
                return static_cast<std::uint8_t>(ZXing::RGBToLum(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
            });
        default:  // IPF_ARGB_8888, over white paper, as a viewer shows it
            return Convert(bytes, width, height, stride, [](const unsigned char* row, int x) {
                const unsigned alpha = row[4 * x];
                const unsigned luminance = ZXing::RGBToLum(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
                return static_cast<std::uint8_t>((luminance * alpha + 255 * (255 - alpha) + 127) / 255);
            });
    }
}

// The whole of a grey image for zxing, whose rows may be longer than the image is wide.
ZXing::ImageView View(const cv::Mat& image) {
    return ZXing::ImageView(image.ptr<std::uint8_t>(0), image.cols, image.rows, ZXing::ImageFormat::Lum,
                            static_cast<int>(image.step));
}

int ErrorCorrectionLevel(const std::string& level) {
    static const std::string& levels = *new const std::string("LMQH");
    const auto position = level.size() == 1 ? levels.find(level[0]) : std::string::npos;
    return position != std::string::npos ? static_cast<int>(position) : 0;
}

int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The details the decoder can tell; null for a symbology without a details class.
kex::CBarcodeDetails* MakeDetails(const ZXing::Result& result, BarcodeFormat format, const std::string& text) {
    if ((format & kex::BF_ONED) != 0) {
        auto* details = new kex::COneDCodeDetails();
        const bool hasCheckDigit = (format & (kex::BF_EAN_13 | kex::BF_EAN_8 | kex::BF_UPC_A | kex::BF_UPC_E)) != 0;
        // An add-on follows the main symbol after a space; the check digit ends the main symbol.
        const std::string main = text.substr(0, text.find(' '));
        if (hasCheckDigit && !main.empty()) {
            details->SetCheckDigitBytes(reinterpret_cast<const unsigned char*>(&main.back()), 1);
        }
        return details;
    }
    if (format == kex::BF_QR_CODE || format == kex::BF_MICRO_QR) {
        auto* details = new kex::CQRCodeDetails();
        details->errorCorrectionLevel = ErrorCorrectionLevel(result.ecLevel());
        if (result.isPartOfSequence() && result.sequenceSize() > 0) {
            details->page = result.sequenceIndex() + 1;
            details->totalPage = result.sequenceSize();
            details->parityData = static_cast<unsigned char>(Number(result.sequenceId()));
        }
        return details;
    }
    if (format == kex::BF_PDF417) {
        auto* details = new kex::CPDF417Details();
        details->errorCorrectionLevel = Number(result.ecLevel());
        return details;
    }
    if (format == kex::BF_DATAMATRIX) return new kex::CDataMatrixDetails();
    if (format == kex::BF_AZTEC) return new kex::CAztecDetails();
    return nullptr;
}

// A symbol found: zxing's result for its content and details, and where it lies in the image,
// corner 0 at the start of its top edge as the symbol reads, then clockwise.
struct Found {
    const FormatName* format = nullptr;
    ZXing::Result result;
    ZXing::PointI corners[4];
    // A linear symbol read across the columns of the image rather than along its rows.
    bool across = false;
    // For a linear symbol, the image pixels a line of its layer of the pyramid stands for, and how
    // many image pixels apart the lines lie that it was read on, its edges as far beyond the first
    // and last of them at most; 0 for a matrix symbol.
    int scale = 0;
    int spacing = 0;
};

int Angle(const ZXing::PointI (&corners)[4]) {
    // From the middle of the start edge to the middle of the end edge, as zxing measures it.
    const double dx = (corners[1].x + corners[2].x) - (corners[0].x + corners[3].x);
    const double dy = (corners[1].y + corners[2].y) - (corners[0].y + corners[3].y);
    const long degrees = std::lround(std::atan2(dy, dx) * 180.0 / 3.14159265358979323846);
    return static_cast<int>((degrees % 360 + 360) % 360);
}

kex::CBarcodeResultItem* MakeItem(const Found& found) {
    const ZXing::Result& result = found.result;
    BarcodeItemValues values;
    values.format = found.format->format;
    values.formatString = found.format->name;
    values.text = result.text();
    const ZXing::ByteArray& bytes = result.bytes();
    values.bytes.assign(bytes.begin(), bytes.end());
    for (int corner = 0; corner < 4; ++corner) {
        values.location.points[corner].Set(found.corners[corner].x, found.corners[corner].y);
    }
    values.confidence = 100;
    values.angle = Angle(found.corners);
    values.isMirrored = result.isMirrored();
    return MakeBarcodeResultItem(values, MakeDetails(result, found.format->format, values.text));
}

// Whether the middle of `inner` lies in `outer` (or on its edge).
bool MiddleInside(const ZXing::PointI (&inner)[4], const ZXing::PointI (&outer)[4]) {
    std::vector<cv::Point> quadrilateral;
    double x = 0;
    double y = 0;
    for (int corner = 0; corner < 4; ++corner) {
        quadrilateral.emplace_back(outer[corner].x, outer[corner].y);
        x += inner[corner].x / 4.0;
        y += inner[corner].y / 4.0;
    }
    return cv::pointPolygonTest(quadrilateral, cv::Point2f(static_cast<float>(x), static_cast<float>(y)), false) >= 0;
}

constexpr unsigned long long kAddOnFormats = kex::BF_EAN_13 | kex::BF_EAN_8 | kex::BF_UPC_A | kex::BF_UPC_E;

// What tells one symbol from another: its content, without the add-on of an EAN or UPC symbol, so
// that a symbol read with and without its add-on is one symbol.
std::string SymbolOf(const FormatName* format, const ZXing::Result& result) {
    std::string content(result.bytes().begin(), result.bytes().end());
    if ((format->format & kAddOnFormats) != 0) content.erase(std::min(content.size(), content.find(' ')));
    return content;
}

bool HasAddOn(const FormatName* format, const ZXing::Result& result) {
    return (format->format & kAddOnFormats) != 0 && SymbolOf(format, result).size() < result.bytes().size();
}

// The stretch [low, high] that a linear reading's corners cover along its lines, or across them.
std::pair<int, int> Extent(const Found& found, bool along) {
    int low = 0;
    int high = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const ZXing::PointI& point = found.corners[corner];
        const int value = along != found.across ? point.x : point.y;
        low = corner == 0 ? value : std::min(low, value);
        high = corner == 0 ? value : std::max(high, value);
    }
    return {low, high};
}

// Two readings of a linear symbol in one direction whose lines meet: over much of one stretch, on
// lines that overlap or follow each other on the coarser of their layers. One layer reads a
// blurred symbol only on the lines along its edge, another only on those of its body; neither
// reading's middle lies in the other.
bool LinesMeet(const Found& a, const Found& b) {
    if (a.scale == 0 || b.scale == 0 || a.across != b.across) return false;
    const auto [aLow, aHigh] = Extent(a, true);
    const auto [bLow, bHigh] = Extent(b, true);
    const int overlap = std::min(aHigh, bHigh) - std::max(aLow, bLow);
    if (2 * overlap < std::min(aHigh - aLow, bHigh - bLow)) return false;
    const auto [aFirst, aLast] = Extent(a, false);
    const auto [bFirst, bLast] = Extent(b, false);
    return std::max(aFirst, bFirst) - std::min(aLast, bLast) <= std::max(a.scale, b.scale);
}

// The same symbol read twice: on another layer of the pyramid, across the rows and across the
// columns, or in both directions; one reading's middle lies in the other, as zxing tells matrix
// symbols apart, or the lines of two linear readings meet. Copies of one symbol side by side stay
// apart, turned or not.
bool SameSymbol(const Found& a, const Found& b) {
    if (a.format != b.format || SymbolOf(a.format, a.result) != SymbolOf(b.format, b.result)) return false;
    return MiddleInside(a.corners, b.corners) || MiddleInside(b.corners, a.corners) || LinesMeet(a, b);
}

// Widens `into`, a linear reading, over `other`, read in the same direction with lines that meet
// its own: its top edge, as the symbol reads, from the other where that lies higher by more than a
// line of the other's layer (whose lines stand for the middle of their blocks), its bottom edge
// likewise.
void Widen(Found& into, const Found& other) {
    if (!LinesMeet(into, other)) return;
    const double dx = into.corners[1].x - into.corners[0].x;
    const double dy = into.corners[1].y - into.corners[0].y;
    const double length = std::hypot(dx, dy);
    if (length <= 0 ||
        dx * (other.corners[1].x - other.corners[0].x) + dy * (other.corners[1].y - other.corners[0].y) <= 0) {
        return;
    }
    // How far down a point lies, across the symbol, in pixels.
    const auto depth = [dx, dy, length](const ZXing::PointI& point) { return (dx * point.y - dy * point.x) / length; };
    const auto edge = [&depth](const Found& found, int one, int other) {
        return (depth(found.corners[one]) + depth(found.corners[other])) / 2;
    };
    if (edge(other, 0, 1) < edge(into, 0, 1) - other.scale) {
        into.corners[0] = other.corners[0];
        into.corners[1] = other.corners[1];
    }
    if (edge(other, 2, 3) > edge(into, 2, 3) + other.scale) {
        into.corners[2] = other.corners[2];
        into.corners[3] = other.corners[3];
    }
}

// Adds a symbol, or merges it with every reading of the same symbol already kept, in the place of
// the first of them. The first reading (on the finest layer) gives the merged one its content and
// location, unless a later one has an add-on that it lacks (read only when the add-on mode asks);
// the location spans the lines of the readings in its direction whose lines meet.
void Keep(Found found, std::vector<Found>& symbols) {
    if (found.format == nullptr) return;
    std::vector<std::size_t> same;
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        if (SameSymbol(symbols[index], found)) same.push_back(index);
    }
    if (same.empty()) {
        symbols.push_back(std::move(found));
        return;
    }
    const Found incoming = found;
    for (auto index = same.rbegin(); index != same.rend(); ++index) {
        const Found& kept = symbols[*index];
        if (!HasAddOn(found.format, found.result) || HasAddOn(kept.format, kept.result)) found = kept;
    }
    for (int round = 0; round < 2; ++round) {
        Widen(found, incoming);
        for (std::size_t index : same) Widen(found, symbols[index]);
    }
    found.spacing = std::max(found.spacing, incoming.spacing);
    for (std::size_t index : same) found.spacing = std::max(found.spacing, symbols[index].spacing);
    symbols[same.front()] = std::move(found);
    for (auto index = same.rbegin(); index + 1 != same.rend(); ++index) {
        symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(*index));
    }
}

// --- Calls into zxing-cpp ---
//
// Debian's zxing-cpp 1.4 keeps its assertions. Result::operator== asserts that its left side was
// read on exactly one line whenever both sides are linear symbols of one format and content; a
// failed assertion aborts the process. zxing compares results in two places:
//  - ReadBarcodes compares each result of a layer of its pyramid with those of the layers before;
//    those count every line they were read on, so a linear symbol found on two layers aborts.
//  - The scan of the rows of an image compares each new reading of a linear symbol, on the left,
//    with the readings that it holds from earlier rows. A new reading counts one line, except a
//    GS1 DataBar (omnidirectional or expanded, stacked or not): its readings count the rows on
//    which their pairs were seen, more than one once a pair turns up again (on another row, in the
//    other direction of a row, in a copy beside it), and such a reading aborts.
// The scan of the rows stops at its first result when that result has the minimum number of lines
// and one symbol is wanted, and ReadBarcode wants one symbol whenever its symbol count is not 1
// (a count of 1 takes it through ReadBarcodes). With a minimum of one line, which every reading
// has, the first result ends every scan (rows, and columns when rotation is tried) before any
// comparison, whatever the image holds: one line or a whole layer, one symbol or many.
// Hence the two calls made here:
//  - ReadOne, for every linear format, DataBar included: ReadBarcode, at most one result, never a
//    comparison. The lines and the joining of lines into symbols are this file's own.
//  - ReadMatrix: ReadBarcodes for matrix formats only, whose comparison is by position and never
//    reaches the assertion.

constexpr ZXing::BarcodeFormats kLinear = ZXing::BarcodeFormat::LinearCodes;
constexpr ZXing::BarcodeFormats kMatrix = ZXing::BarcodeFormat::MatrixCodes;
constexpr ZXing::BarcodeFormats kDataBars = ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded;

ZXing::Result ReadOne(const ZXing::ImageView& view, ZXing::DecodeHints hints) {
    hints.setMinLineCount(1).setMaxNumberOfSymbols(255);
    return ZXing::ReadBarcode(view, hints);
}

// --- Linear symbols ---

// The pyramid of zxing's own reading: layers a third of the one before while the smaller side
// exceeds 500 pixels.
constexpr int kDownscaleThreshold = 500;
constexpr int kDownscaleFactor = 3;
// Rows read per pass and layer, evenly spread; zxing reads as many when it tries hard.
constexpr int kLinesPerPass = 512;
// zxing's run lengths are 16 bits: no line it reads is longer.
constexpr int kLongestLine = 65535;
// A stretch too short for any linear symbol is not read; a row yields at most this many symbols.
constexpr int kShortestStretch = 24;
constexpr int kSymbolsPerLine = 64;

// One symbol read on one line.
struct Hit {
    const FormatName* format;
    ZXing::Result result;
    std::string symbol;  // SymbolOf the result
    int line;
    int start;  // where reading starts along the line
    int end;
    int Low() const { return std::min(start, end); }
    int High() const { return std::max(start, end); }
};

// A GS1 DataBar symbol on one line: zxing joins the pairs of characters it finds on the line, and
// copies side by side have the same pairs, so a reading may span from a pair of one copy to a pair
// of another. A reading of one of the halves of its stretch tells.
bool SpansCopies(const ZXing::ImageView& whole, const Hit& hit, const ZXing::DecodeHints& hints) {
    if (!(ZXing::BarcodeFormats(kDataBars).testFlag(hit.result.format()))) return false;
    const int middle = (hit.Low() + hit.High() + 1) / 2;
    for (const auto& [from, to] : {std::pair<int, int>{hit.Low(), middle}, std::pair<int, int>{middle, hit.High() + 1}}) {
        if (to - from >= kShortestStretch && ReadOne(whole.cropped(from, 0, to - from, 1), hints).isValid()) return true;
    }
    return false;
}

// A reading of zxing's as a hit on line `line`, read on the stretch [from, to) of it; false when
// it is none of the decoder's or covers no stretch of the line.
bool MakeHit(const ZXing::Result& result, int line, int from, int to, Hit& hit) {
    const FormatName* format = result.isValid() ? Find(result.format()) : nullptr;
    if (format == nullptr) return false;
    const ZXing::Position& position = result.position();
    // zxing estimates where a GS1 DataBar starts and ends, a little beyond a line's end when the
    // symbol touches it: the reading is held to its stretch.
    const auto inside = [from, to](int x) { return std::min(std::max(x, from), to - 1); };
    hit = Hit{format, result, SymbolOf(format, result), line, inside(from + position[0].x), inside(from + position[1].x)};
    return hit.Low() < hit.High();
}

// Every symbol on `whole`, one row that is line `line`: one call per symbol found and one per
// stretch beside it. `first`, when given, is what reading the whole row gives, read already.
// zxing binarizes a row by its whole histogram, and asks its GS1 DataBar Expanded reader after
// the GS1 DataBar one, which a GS1 DataBar on the row stops: where `expandedNear` tells that one
// was read near, it may lie beside, readable only by the light of the whole row (warped, its bars
// grey), and the whole row is read for it alone as well.
void ReadLine(const ZXing::ImageView& whole, int line, const ZXing::DecodeHints& hints, std::vector<Hit>& hits,
              bool expandedNear, const ZXing::Result* first = nullptr) {
    const std::size_t before = hits.size();
    std::vector<std::pair<int, int>> stretches{{0, whole.width()}};
    int found = 0;
    bool besideDataBar = false;
    while (!stretches.empty() && found < kSymbolsPerLine) {
        const auto [from, to] = stretches.back();
        stretches.pop_back();
        if (to - from < kShortestStretch) continue;
        const bool wholeLine = first != nullptr && from == 0 && to == whole.width();
        Hit hit;
        if (!MakeHit(wholeLine ? *first : ReadOne(whole.cropped(from, 0, to - from, 1), hints), line, from, to, hit)) {
            continue;
        }
        besideDataBar |= from == 0 && to == whole.width() && hit.result.format() == ZXing::BarcodeFormat::DataBar;
        // Only a stretch strictly inside this one is read again, so the reading ends.
        if (SpansCopies(whole, hit, hints)) {
            const int middle = (hit.Low() + hit.High() + 1) / 2;
            stretches.emplace_back(from, middle);
            stretches.emplace_back(middle, to);
            continue;
        }
        ++found;
        stretches.emplace_back(from, hit.Low());
        stretches.emplace_back(hit.High() + 1, to);
        hits.push_back(std::move(hit));
    }
    const auto expanded = [](const Hit& hit) { return hit.result.format() == ZXing::BarcodeFormat::DataBarExpanded; };
    const auto readHere = hits.begin() + static_cast<std::ptrdiff_t>(before);
    if (!expandedNear || !besideDataBar || !hints.formats().testFlag(ZXing::BarcodeFormat::DataBarExpanded) ||
        found >= kSymbolsPerLine || std::any_of(readHere, hits.end(), expanded)) {
        return;
    }
    ZXing::DecodeHints expandedHints = hints;
    expandedHints.setFormats(ZXing::BarcodeFormat::DataBarExpanded);
    Hit hit;
    if (MakeHit(ReadOne(whole, expandedHints), line, 0, whole.width(), hit) &&
        !SpansCopies(whole, hit, expandedHints)) {
        hits.push_back(std::move(hit));
    }
}

// Where a symbol was cut out of a row to read what lies beside it: the pixels from `at` on lay
// `shift` further along the row before the cut.
struct Cut {
    int at;
    int shift;
};

// Lines of a layer as zxing reads them, the rows of one image: `lines.size()` rows of `width`
// pixels, `stride` bytes apart from `first`, row i being line lines[i] of the layer with the cuts
// cuts[i] made in it, in the order made (none where `cuts` is empty).
struct Rows {
    const std::uint8_t* first;
    int width;
    int stride;
    std::vector<int> lines;
    std::vector<std::vector<Cut>> cuts;

    int Count() const { return static_cast<int>(lines.size()); }
    ZXing::ImageView View(int from, int to) const {
        return ZXing::ImageView(first + static_cast<std::ptrdiff_t>(from) * stride, width, to - from,
                                ZXing::ImageFormat::Lum, stride);
    }
    // Position `x` of row `row` along its line.
    int Along(int row, int x) const {
        if (cuts.empty()) return x;
        const std::vector<Cut>& made = cuts[static_cast<std::size_t>(row)];
        for (auto cut = made.rbegin(); cut != made.rend(); ++cut) x += x >= cut->at ? cut->shift : 0;
        return x;
    }
    // The hits from `first` on, read on row `row`, placed along its line.
    void Place(int row, std::vector<Hit>& hits, std::size_t from) const {
        for (std::size_t index = from; index < hits.size(); ++index) {
            hits[index].start = Along(row, hits[index].start);
            hits[index].end = Along(row, hits[index].end);
        }
    }
    // A reading of zxing's on the band of rows [from, to), its corners placed on the lines of the
    // layer: zxing tells them in the rows of the band.
    ZXing::Result OnLines(ZXing::Result result, int from, int to) const {
        ZXing::Position placed = result.position();
        for (ZXing::PointI& corner : placed) {
            const int row = std::min(std::max(from + corner.y, from), to - 1);
            corner = {Along(row, corner.x), lines[static_cast<std::size_t>(row)]};
        }
        result.setPosition(placed);
        return result;
    }
};

// zxing reads every row of an image of fewer rows than this, from the middle row outwards: the
// middle, the row before it, the row after it, two before, two after, and so on.
constexpr int kEveryRowBelow = 512;
// Above that it reads one row in this many rows of the image.
constexpr int kPageRowsPerSpacing = 256;

// A row that gave a symbol, and where the symbol lies along it.
struct RowHit {
    int row;
    int low;
    int high;
};

// zxing binarizes a line by its histogram of 32 buckets of luminance, and reads nothing on one
// whose pixels all lie within two buckets of each other: too little contrast for a black point.
constexpr int kLuminanceShift = 3;
constexpr int kFlatBuckets = 2;

// Whether line `from`, `width` pixels, holds no symbol once the one read on it at `hit` is cut
// out for paper of the colour `paper`: too short a stretch is left either side, or too flat a line.
bool HoldsNone(const std::uint8_t* from, int width, const RowHit& hit, std::uint8_t paper) {
    if (hit.low < kShortestStretch && width - (hit.high + 1) < kShortestStretch) return true;
    std::uint8_t darkest = paper;
    std::uint8_t lightest = paper;
    const auto widen = [&](const std::uint8_t* begin, const std::uint8_t* end) {
        for (const std::uint8_t* pixel = begin; pixel != end; ++pixel) {
            darkest = std::min(darkest, *pixel);
            lightest = std::max(lightest, *pixel);
        }
    };
    widen(from, from + hit.low);
    widen(from + hit.high + 1, from + width);
    return (lightest >> kLuminanceShift) - (darkest >> kLuminanceShift) <= kFlatBuckets;
}

// Whether the band [from, to) of `rows` holds nothing beside the stretch that `result`, read on
// it, spans: each row HoldsNone once that is cut out.
bool HoldsNoneBeside(const Rows& rows, int from, int to, const ZXing::Result& result) {
    int low = rows.width;
    int high = -1;
    for (const ZXing::PointI& corner : result.position()) {
        low = std::min(low, std::max(corner.x, 0));
        high = std::max(high, std::min(corner.x, rows.width - 1));
    }
    if (high < low) return false;
    for (int row = from; row < to; ++row) {
        const std::uint8_t* line = rows.first + static_cast<std::ptrdiff_t>(row) * rows.stride;
        const std::uint8_t paper = *std::max_element(line + low, line + high + 1);
        if (!HoldsNone(line, rows.width, {row, low, high}, paper)) return false;
    }
    return true;
}

// The first symbol of every row. zxing's scan of a band of rows stops at its first symbol, on a
// row whose whole reading that is; the rows it scanned before read nothing, and only the rows it
// left are scanned again, so that a row without a symbol costs one row of a scan rather than a call
// of its own. A GS1 DataBar joins pairs of characters from any rows of a scan: a band that gives
// one read on more than one row has each of its rows read on its own, every symbol of it, and the
// reading is kept in `stacked`, placed on the lines; a row that gives one on its own is read for
// every symbol of it at once. The rows that gave another symbol are `found`. zxing asks its GS1
// DataBar Expanded reader after its GS1 DataBar one, and a scan stops at the first: a band stopped
// by a GS1 DataBar with more than paper beside it is scanned for GS1 DataBar Expanded alone as
// well, once, for one beside it whose pairs lie on many rows; where that reads one, the rows are
// read for one on each of them too. Returns whether any scan gave a symbol.
bool ReadBands(const Rows& rows, const ZXing::DecodeHints& hints, std::vector<Hit>& hits,
               std::vector<ZXing::Result>& stacked, std::vector<RowHit>& found) {
    struct Band {
        int from;
        int to;
        // Whether this band, or one that holds it, was looked at for GS1 DataBar Expanded alone,
        // and whether that read one.
        bool expandedRead;
        bool expandedNear;
    };
    bool gave = false;
    std::vector<Band> bands{{0, rows.Count(), false, false}};
    while (!bands.empty()) {
        Band band = bands.back();
        bands.pop_back();
        const int from = band.from;
        const int to = band.to;
        if (to <= from) continue;
        if (to - from >= kEveryRowBelow) {
            const int middle = from + (to - from) / 2;
            bands.push_back({middle, to, band.expandedRead, band.expandedNear});
            bands.push_back({from, middle, band.expandedRead, band.expandedNear});
            continue;
        }
        const ZXing::Result result = ReadOne(rows.View(from, to), hints);
        if (!result.isValid()) continue;
        gave = true;
        if (!band.expandedRead && result.format() == ZXing::BarcodeFormat::DataBar &&
            hints.formats().testFlag(ZXing::BarcodeFormat::DataBarExpanded)) {
            band.expandedRead = true;
            if (!HoldsNoneBeside(rows, from, to, result)) {
                ZXing::DecodeHints expandedHints = hints;
                const ZXing::Result expanded =
                    ReadOne(rows.View(from, to), expandedHints.setFormats(ZXing::BarcodeFormat::DataBarExpanded));
                band.expandedNear = expanded.isValid();
                if (expanded.isValid() && expanded.lineCount() > 1) stacked.push_back(rows.OnLines(expanded, from, to));
            }
        }
        const ZXing::Position& position = result.position();
        const int row = position[0].y;
        const bool dataBar = ZXing::BarcodeFormats(kDataBars).testFlag(result.format());
        if (result.lineCount() > 1 || row < 0 || row >= to - from || position[1].y != row || position[2].y != row ||
            position[3].y != row) {
            if (dataBar) stacked.push_back(rows.OnLines(result, from, to));
            for (int index = from; index < to; ++index) {
                const std::size_t before = hits.size();
                ReadLine(rows.View(index, index + 1), rows.lines[static_cast<std::size_t>(index)], hints, hits,
                         band.expandedNear);
                rows.Place(index, hits, before);
            }
            continue;
        }
        const int line = rows.lines[static_cast<std::size_t>(from + row)];
        const std::size_t before = hits.size();
        Hit hit;
        if (dataBar) {
            // Pairs of one row: what the row on its own reads, but for copies side by side.
            ReadLine(rows.View(from + row, from + row + 1), line, hints, hits, band.expandedNear, &result);
        } else if (MakeHit(result, line, 0, rows.width, hit)) {
            found.push_back({from + row, hit.Low(), hit.High()});
            hits.push_back(std::move(hit));
        }
        rows.Place(from + row, hits, before);
        // What is left of the band: the rows farther from its middle than `row`, and the other
        // row as far when that comes after it.
        const int middle = (to - from) / 2;
        const int distance = std::abs(row - middle);
        const int lowEnd = row <= middle ? row : middle - distance;
        const int highStart = row <= middle ? std::max(middle + distance, row + 1) : row + 1;
        bands.push_back({from + highStart, to, band.expandedRead, band.expandedNear});
        bands.push_back({from, from + lowEnd, band.expandedRead, band.expandedNear});
    }
    return gave;
}

// Every `step`th line of `lines` from `first` on, as rows of one image.
Rows SetOfLines(const cv::Mat& lines, int first, int step) {
    Rows rows{lines.ptr<std::uint8_t>(first), lines.cols, static_cast<int>(lines.step) * step, {}, {}};
    for (int line = first; line < lines.rows; line += step) rows.lines.push_back(line);
    return rows;
}

// Every symbol of `rows`, lines of a layer. The lines that gave a symbol are read again with the
// symbol cut out, for the symbols beside it, until they give none or what is left of them
// HoldsNone. What is cut leaves paper the colour of its lightest pixel, at least as wide as a quiet
// zone, so that nothing reads across it, and no wider than needs reading. Returns whether the
// first reading of the lines gave a symbol.
bool ReadPass(Rows rows, const ZXing::DecodeHints& hints, std::vector<Hit>& hits, std::vector<ZXing::Result>& stacked) {
    bool gave = false;
    cv::Mat cut;
    for (int round = 0; round < kSymbolsPerLine && rows.Count() > 0; ++round) {
        std::vector<RowHit> found;
        const bool read = ReadBands(rows, hints, hits, stacked, found);
        if (round == 0) gave = read;
        const auto gapOf = [](const RowHit& hit) {
            const int width = hit.high + 1 - hit.low;
            return std::max(std::min(width, kShortestStretch), width / 4);
        };
        int width = 0;
        for (const RowHit& hit : found) width = std::max(width, rows.width - (hit.high + 1 - hit.low) + gapOf(hit));
        cv::Mat next(static_cast<int>(found.size()), width, CV_8UC1);
        Rows nextRows{next.ptr<std::uint8_t>(0), width, static_cast<int>(next.step), {}, {}};
        for (const RowHit& hit : found) {
            const std::uint8_t* from = rows.first + static_cast<std::ptrdiff_t>(hit.row) * rows.stride;
            const std::uint8_t paper = *std::max_element(from + hit.low, from + hit.high + 1);
            if (HoldsNone(from, rows.width, hit, paper)) continue;
            std::uint8_t* to = next.ptr<std::uint8_t>(nextRows.Count());
            const int gap = gapOf(hit);
            std::fill_n(to, width, paper);
            std::copy(from, from + hit.low, to);
            std::copy(from + hit.high + 1, from + rows.width, to + hit.low + gap);
            nextRows.lines.push_back(rows.lines[static_cast<std::size_t>(hit.row)]);
            nextRows.cuts.push_back(rows.cuts.empty() ? std::vector<Cut>() : rows.cuts[static_cast<std::size_t>(hit.row)]);
            nextRows.cuts.back().push_back({hit.low + gap, hit.high + 1 - hit.low - gap});
        }
        cut = next;
        rows = std::move(nextRows);
    }
    return gave;
}

// The hits of one symbol, over all lines read; `top` and `bottom` are its first and last lines.
struct Reading {
    std::vector<std::size_t> hits;
    std::size_t top;
    std::size_t bottom;
};

// zxing's rule: one line belongs to a symbol read before when it has the same format and content
// and its start lies less than half its length from the start of the symbol's first or last line.
bool Belongs(const Hit& hit, const Hit& top, const Hit& bottom) {
    if (hit.format != top.format || hit.symbol != top.symbol) return false;
    const auto distance = [&hit](const Hit& other) {
        return std::max(std::abs(hit.start - other.start), std::abs(hit.line - other.line));
    };
    return std::min(distance(top), distance(bottom)) < (hit.High() - hit.Low()) / 2;
}

// `hits` in the order of their lines, joined into symbols.
std::vector<Reading> JoinLines(const std::vector<Hit>& hits) {
    std::vector<Reading> readings;
    for (std::size_t index = 0; index < hits.size(); ++index) {
        const auto reading = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) {
            return Belongs(hits[index], hits[r.top], hits[r.bottom]);
        });
        if (reading == readings.end()) {
            readings.push_back({{index}, index, index});
        } else {
            reading->hits.push_back(index);
            reading->bottom = index;
        }
    }
    return readings;
}

// The spread of the pixels of line `line` of `lines` in [from, to).
double Spread(const cv::Mat& lines, int line, int from, int to) {
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(lines(cv::Rect(from, line, to - from, 1)), mean, deviation);
    return deviation[0];
}

// How alike lines `line` and `line - 1` of `lines` are in [from, to): the best correlation of the
// one with the other shifted by a pixel at most either way.
double Likeness(const cv::Mat& lines, int line, int from, int to) {
    const std::uint8_t* one = lines.ptr<std::uint8_t>(line);
    const std::uint8_t* other = lines.ptr<std::uint8_t>(line - 1);
    double best = -1;
    for (int shift = -1; shift <= 1; ++shift) {
        const int low = std::max(from, from + shift);
        const int high = std::min(to, to + shift);
        const int count = high - low;
        if (count < 2) continue;
        double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
        for (int x = low; x < high; ++x) {
            const double a = one[x];
            const double b = other[x - shift];
            sumA += a;
            sumB += b;
            sumAA += a * a;
            sumBB += b * b;
            sumAB += a * b;
        }
        const double varianceA = sumAA - sumA * sumA / count;
        const double varianceB = sumBB - sumB * sumB / count;
        if (varianceA <= 0 || varianceB <= 0) continue;
        best = std::max(best, (sumAB - sumA * sumB / count) / std::sqrt(varianceA * varianceB));
    }
    return best;
}

// Whether the lines from hit `above` down to hit `below` (of one symbol, on different lines) all
// cross the same bars: each line between as contrasted as a quarter of the two hits' lines, and as
// alike to the line before it as bars that go on, bent or not. Paper between copies fails it.
bool AcrossBars(const cv::Mat& lines, const Hit& above, const Hit& below) {
    const double contrast = std::min(Spread(lines, above.line, above.Low(), above.High() + 1),
                                     Spread(lines, below.line, below.Low(), below.High() + 1));
    if (contrast <= 0) return false;
    constexpr double kAlike = 0.5;
    for (int line = above.line + 1; line <= below.line; ++line) {
        // The stretch the symbol covers on this line, from the one hit's to the other's.
        const double along = static_cast<double>(line - above.line) / (below.line - above.line);
        const int from = static_cast<int>(std::lround(above.Low() + along * (below.Low() - above.Low())));
        const int to = static_cast<int>(std::lround(above.High() + along * (below.High() - above.High()))) + 1;
        if (4 * Spread(lines, line, from, to) < contrast || Likeness(lines, line, from, to) < kAlike) return false;
    }
    return true;
}

// zxing's rule keeps apart readings of one symbol more than half its length apart, one above the
// other, with lines between that read nothing of it: a symbol bent or damaged across its middle
// lines. They are one symbol when the lines between them cross the same bars.
// Only the nearest reading below, of the same symbol across much of the same stretch, is looked
// at: the lines between two readings are looked at once at most.
std::vector<Reading> JoinAcrossBars(const cv::Mat& lines, const std::vector<Hit>& hits, std::vector<Reading> readings) {
    for (std::size_t one = 0; one < readings.size(); ++one) {
        while (true) {
            const Hit& bottom = hits[readings[one].bottom];
            const auto below = std::find_if(readings.begin() + static_cast<std::ptrdiff_t>(one) + 1, readings.end(),
                                            [&](const Reading& other) {
                const Hit& top = hits[other.top];
                const int overlap = std::min(bottom.High(), top.High()) - std::max(bottom.Low(), top.Low());
                return top.format == bottom.format && top.symbol == bottom.symbol && top.line > bottom.line &&
                       2 * overlap >= std::min(bottom.High() - bottom.Low(), top.High() - top.Low());
            });
            if (below == readings.end() || !AcrossBars(lines, bottom, hits[below->top])) break;
            readings[one].hits.insert(readings[one].hits.end(), below->hits.begin(), below->hits.end());
            readings[one].bottom = below->bottom;
            readings.erase(below);
        }
    }
    return readings;
}

// The hit whose content a reading gets: with an add-on where one was read (the add-on mode decides
// whether any is), the content read most often, the first of those on a tie.
const Hit& Content(const std::vector<Hit>& hits, const Reading& reading) {
    std::map<ZXing::ByteArray, int> counts;
    for (std::size_t index : reading.hits) ++counts[hits[index].result.bytes()];
    const Hit* best = nullptr;
    int bestCount = 0;
    for (std::size_t index : reading.hits) {
        const Hit& hit = hits[index];
        const int count = counts[hit.result.bytes()];
        if (best == nullptr) {
            best = &hit;
            bestCount = count;
            continue;
        }
        const bool addOn = HasAddOn(hit.format, hit.result);
        const bool bestAddOn = HasAddOn(best->format, best->result);
        if (addOn != bestAddOn ? addOn : count > bestCount) {
            best = &hit;
            bestCount = count;
        }
    }
    return *best;
}

// One layer of the pyramid: each of its pixels stands for `scale` by `scale` pixels of the image.
struct Layer {
    cv::Mat pixels;
    int scale;
};

ZXing::PointI ToImage(const Layer& layer, bool across, int along, int line) {
    const int x = across ? line : along;
    const int y = across ? along : line;
    // The middle of the block a pixel stands for.
    const int middle = (layer.scale - 1) / 2;
    return {x * layer.scale + middle, y * layer.scale + middle};
}

// A GS1 DataBar symbol that zxing's scan of a band of lines read and the lines on their own did
// not: one that zxing reads only by joining rows (stacked DataBar), and on two rows at least, as
// zxing wants any linear symbol. zxing joins pairs of characters from anywhere in the band, so its
// reading of a symbol that the lines read too may span copies or lie beside it: a symbol read
// already in the same direction is not taken again this way. `offset` is where the lines read
// start along the layer's, `stride` how many lines of the layer lie between them.
void KeepStackedDataBar(const Layer& layer, bool across, int offset, int stride, const ZXing::Result& result,
                        std::vector<Found>& symbols) {
    if (!result.isValid() || !ZXing::BarcodeFormats(kDataBars).testFlag(result.format()) || result.lineCount() < 2) {
        return;
    }
    Found found;
    found.format = Find(result.format());
    if (found.format == nullptr) return;
    const std::string symbol = SymbolOf(found.format, result);
    for (const Found& kept : symbols) {
        if (kept.format == found.format && kept.across == across && SymbolOf(kept.format, kept.result) == symbol) {
            return;
        }
    }
    found.result = result;
    found.across = across;
    found.scale = layer.scale;
    found.spacing = stride * layer.scale;
    for (int corner = 0; corner < 4; ++corner) {
        // zxing gives the corners where they lie, mirrored along with the columns it read.
        found.corners[corner] =
            ToImage(layer, across, offset + result.position()[corner].x, result.position()[corner].y);
    }
    Keep(std::move(found), symbols);
}

// Reads the lines of `lines`, the layer's rows or, `across`, its columns, or a stretch of them
// that starts `offset` pixels along them.
void ReadWindow(const Layer& layer, const cv::Mat& lines, bool across, int offset, const ZXing::DecodeHints& hints,
                std::vector<Found>& symbols) {
    if (lines.cols > kLongestLine || lines.rows < 1) return;
    const int step = std::max(1, lines.rows / kLinesPerPass);
    std::vector<Hit> hits;
    std::vector<ZXing::Result> stacked;
    // The lines of the sets that zxing scans for GS1 DataBar lie `stride` lines apart.
    int stride = 1;
    if (lines.rows >= kEveryRowBelow) {
        // The lines are read in interleaved sets, each fewer than zxing reads every row of: a line
        // a step, in sets as far apart as zxing's scan of a page of these lines for one symbol
        // (every `spacing`th line out from the middle one), the first of them those very lines;
        // or every `step`th line, in two sets. The bands of a set's scans keep apart the pairs of a
        // GS1 DataBar that no line crosses whole (turned, or stacked) where it spans two of them,
        // and so does a symbol that stops a scan: the first set is also read for GS1 DataBar alone,
        // all its lines at once, as zxing reads a page, unless its first scan, the same, gave none.
        stride = step == 1 ? lines.rows / kPageRowsPerSpacing : 2 * step;
        const int start = step == 1 ? lines.rows / 2 : step / 2;
        const ZXing::BarcodeFormats dataBars = hints.formats() & kDataBars;
        for (int offset = 0; offset < stride; offset += step) {
            const Rows set = SetOfLines(lines, (start + offset) % stride, stride);
            if (!ReadPass(set, hints, hits, stacked) || offset != 0 || dataBars.empty()) continue;
            ZXing::DecodeHints dataBarHints = hints;
            const ZXing::Result result = ReadOne(set.View(0, set.Count()), dataBarHints.setFormats(dataBars));
            if (result.isValid() && result.lineCount() > 1) stacked.push_back(set.OnLines(result, 0, set.Count()));
        }
    } else {
        ReadPass(SetOfLines(lines, 0, 1), hints, hits, stacked);
    }
    const auto byLine = [](const Hit& a, const Hit& b) { return a.line < b.line; };
    std::stable_sort(hits.begin(), hits.end(), byLine);
    // The sets together are every `step`th line.
    std::vector<bool> read(static_cast<std::size_t>(lines.rows), false);
    for (int line = step / 2; line < lines.rows; line += step) read[static_cast<std::size_t>(line)] = true;
    // Like zxing, a symbol counts once it is read on two lines: one read on a single line gets the
    // lines beside it read as well.
    std::vector<std::pair<int, bool>> more;  // a line, and whether a GS1 DataBar Expanded was read beside it
    for (const Reading& reading : JoinLines(hits)) {
        if (reading.hits.size() > 1) continue;
        const bool expanded = hits[reading.top].result.format() == ZXing::BarcodeFormat::DataBarExpanded;
        for (int line : {hits[reading.top].line - 1, hits[reading.top].line + 1}) {
            if (line >= 0 && line < lines.rows && !read[static_cast<std::size_t>(line)]) {
                read[static_cast<std::size_t>(line)] = true;
                more.emplace_back(line, expanded);
            }
        }
    }
    for (const auto& [line, expanded] : more) {
        ReadLine(ZXing::ImageView(lines.ptr<std::uint8_t>(line), lines.cols, 1, ZXing::ImageFormat::Lum), line, hints,
                 hits, expanded);
    }
    std::stable_sort(hits.begin(), hits.end(), byLine);

    for (const Reading& reading : JoinAcrossBars(lines, hits, JoinLines(hits))) {
        if (reading.hits.size() < 2) continue;
        const Hit& first = hits[reading.top];
        const Hit& last = hits[reading.bottom];
        const ZXing::PointI a = ToImage(layer, across, offset + first.start, first.line);
        const ZXing::PointI b = ToImage(layer, across, offset + first.end, first.line);
        const ZXing::PointI c = ToImage(layer, across, offset + last.end, last.line);
        const ZXing::PointI d = ToImage(layer, across, offset + last.start, last.line);
        // The symbol's top edge is the one on its left as it reads.
        const long long normalX = b.y - a.y;
        const long long normalY = -(b.x - a.x);
        const bool firstOnTop = normalX * (a.x - d.x) + normalY * (a.y - d.y) >= 0;
        const Hit& content = Content(hits, reading);
        Found found;
        found.format = content.format;
        found.result = content.result;
        found.across = across;
        found.scale = layer.scale;
        found.spacing = step * layer.scale;
        const ZXing::PointI corners[4] = {firstOnTop ? a : d, firstOnTop ? b : c, firstOnTop ? c : b,
                                          firstOnTop ? d : a};
        std::copy(std::begin(corners), std::end(corners), found.corners);
        Keep(std::move(found), symbols);
    }
    for (const ZXing::Result& result : stacked) KeepStackedDataBar(layer, across, offset, stride, result, symbols);
}

// Reads the lines of `lines`, the layer's rows or, `across`, its columns. Lines longer than zxing's
// runs can span are read in windows that overlap by half of one: a symbol up to half a window
// long lies whole in one of them, and one read in two is one symbol to Keep.
void ReadLines(const Layer& layer, const cv::Mat& lines, bool across, const ZXing::DecodeHints& hints,
               std::vector<Found>& symbols) {
    for (int from = 0;; from += kLongestLine / 2) {
        const int to = std::min(lines.cols, from + kLongestLine);
        ReadWindow(layer, lines.colRange(from, to), across, from, hints, symbols);
        if (to == lines.cols) break;
    }
}

ZXing::EanAddOnSymbol DecoderAddOnMode(AddOnMode mode) {
    switch (mode) {
        case AddOnMode::Read: return ZXing::EanAddOnSymbol::Read;
        case AddOnMode::Require: return ZXing::EanAddOnSymbol::Require;
        default: return ZXing::EanAddOnSymbol::Ignore;
    }
}

void ReadLinear(const cv::Mat& image, ZXing::BarcodeFormats formats, const DecodeOptions& options,
                std::vector<Found>& symbols) {
    ZXing::DecodeHints hints;
    hints.setFormats(formats).setTryDownscale(false).setTryRotate(false);
    hints.setTryCode39ExtendedMode(options.code39ExtendedMode).setEanAddOnSymbol(DecoderAddOnMode(options.eanAddOn));
    Layer layer{image, 1};
    while (true) {
        // The layer's rows and its columns, each whatever the other reads, as zxing's rotation
        // reads them: symbols of both orientations in one image are all found.
        ReadLines(layer, layer.pixels, false, hints, symbols);
        cv::Mat columns;
        cv::transpose(layer.pixels, columns);
        ReadLines(layer, columns, true, hints, symbols);
        const int width = layer.pixels.cols;
        const int height = layer.pixels.rows;
        if (std::min(width, height) <= kDownscaleThreshold) break;
        // Whole blocks of pixels, as zxing's own pyramid takes them (and the quick way of OpenCV).
        const cv::Size size(width / kDownscaleFactor, height / kDownscaleFactor);
        Layer next{cv::Mat(), layer.scale * kDownscaleFactor};
        cv::resize(layer.pixels(cv::Rect(0, 0, size.width * kDownscaleFactor, size.height * kDownscaleFactor)),
                   next.pixels, size, 0, 0, cv::INTER_AREA);
        layer = std::move(next);
    }
}

// Matrix symbols through zxing's own pyramid (see "Calls into zxing-cpp").
void ReadMatrix(const cv::Mat& image, ZXing::BarcodeFormats formats, std::vector<Found>& symbols) {
    const ZXing::ImageView view = View(image);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(formats & kMatrix))) {
        Found found;
        found.format = result.isValid() ? Find(result.format()) : nullptr;
        if (found.format == nullptr) continue;
        found.result = result;
        for (int corner = 0; corner < 4; ++corner) found.corners[corner] = result.position()[corner];
        symbols.push_back(std::move(found));
    }
}

// The direction of the bars of a linear symbol read at `corners` of `pixels`, as a unit vector:
// across the mean orientation of the edges within those corners (their structure tensor). The
// start and end edges of a reading tell it only to a pixel over the lines read, which may be few.
cv::Point2d BarDirection(const cv::Mat& pixels, const ZXing::PointI (&corners)[4]) {
    std::vector<cv::Point> quadrilateral;
    for (const ZXing::PointI& corner : corners) quadrilateral.emplace_back(corner.x, corner.y);
    const cv::Rect box = (cv::boundingRect(quadrilateral) + cv::Size(1, 1)) & cv::Rect(0, 0, pixels.cols, pixels.rows);
    if (box.empty()) return {0, 0};
    cv::Mat dx;
    cv::Mat dy;
    cv::Scharr(pixels(box), dx, CV_32F, 1, 0);
    cv::Scharr(pixels(box), dy, CV_32F, 0, 1);
    cv::Mat mask = cv::Mat::zeros(box.size(), CV_32FC1);
    for (cv::Point& corner : quadrilateral) corner -= box.tl();
    cv::fillConvexPoly(mask, quadrilateral, cv::Scalar(1));
    const double xx = dx.dot(dx.mul(mask));
    const double yy = dy.dot(dy.mul(mask));
    const double xy = dx.dot(dy.mul(mask));
    if (xx == 0 && yy == 0) return {0, 0};
    const double across = 0.5 * std::atan2(2 * xy, xx - yy);
    return {-std::sin(across), std::cos(across)};
}

// Whether `part` is a reading of a part of `whole`, both linear and read in `pixels`: the same
// format, a shorter text that the other's holds, and every corner on the bars of the other. A line
// across some of the bars of a turned symbol, in through its top or bottom edge, can read as a
// shorter symbol (ITF above all, whose stretches read alike); such lines lie beyond the lines that
// cross the whole symbol, yet within the symbol: the rectangle along its bars that holds those
// lines. A symbol beside it, however near and wherever along its bars, lies outside that rectangle.
bool PartOf(const cv::Mat& pixels, const Found& part, const Found& whole) {
    if (part.format != whole.format || part.scale == 0 || whole.scale == 0) return false;
    const std::string text = part.result.text();
    const std::string wholeText = whole.result.text();
    if (text.size() >= wholeText.size() || wholeText.find(text) == std::string::npos) return false;
    const ZXing::PointI (&c)[4] = whole.corners;
    if (c[0] == c[3] || c[1] == c[2]) return false;
    const cv::Point2d bars = BarDirection(pixels, c);
    if (bars.x == 0 && bars.y == 0) return false;
    const auto down = [&bars](const ZXing::PointI& p) { return bars.x * p.x + bars.y * p.y; };
    const auto across = [&bars](const ZXing::PointI& p) { return bars.x * p.y - bars.y * p.x; };
    // From the top edge to the bottom one, and from the start edge to the end one.
    const std::pair<double, double> height = std::minmax({down(c[0]), down(c[1]), down(c[2]), down(c[3])});
    const std::pair<double, double> length = std::minmax({across(c[0]), across(c[1]), across(c[2]), across(c[3])});
    // Corners lie on the lines read, or the middles of their blocks; edges up to a spacing beyond.
    const double slack = std::max({1, part.spacing, whole.spacing});
    return std::all_of(std::begin(part.corners), std::end(part.corners), [&](const ZXing::PointI& point) {
        return down(point) >= height.first - slack && down(point) <= height.second + slack &&
               across(point) >= length.first - slack && across(point) <= length.second + slack;
    });
}

// The symbols read in `pixels` without the readings of parts of others.
void DropParts(const cv::Mat& pixels, std::vector<Found>& symbols) {
    std::vector<bool> part(symbols.size(), false);
    for (std::size_t one = 0; one < symbols.size(); ++one) {
        for (std::size_t other = 0; other < symbols.size() && !part[one]; ++other) {
            part[one] = other != one && PartOf(pixels, symbols[one], symbols[other]);
        }
    }
    std::size_t index = 0;
    symbols.erase(std::remove_if(symbols.begin(), symbols.end(), [&](const Found&) { return part[index++]; }),
                  symbols.end());
}

} // namespace

cv::Mat BarcodeLuminance(const CImageData& image) { return Luminance(image); }

std::string BarcodeFormatNames(unsigned long long formats) {
    std::string names;
    for (const FormatName& entry : kFormats) {
        if ((formats & entry.format) == 0) continue;
        if (!names.empty()) names += ',';
        names += entry.name;
    }
    return names;
}

kex::CDecodedBarcodesResult* DecodeBarcodes(const CImageData* image, const char* hashId, unsigned long long formats) {
    DecodeOptions options;
    options.formats = formats;
    return DecodeBarcodes(image, hashId, options);
}

kex::CDecodedBarcodesResult* DecodeBarcodes(const CImageData* image, const char* hashId, const DecodeOptions& options) {
    if (image == nullptr) return nullptr;
    kex::CDecodedBarcodesResult* decoded = MakeDecodedBarcodesResult(hashId, image->GetImageTag());
    if (decoded == nullptr) return nullptr;
    std::vector<Found> symbols;
    try {
        ZXing::BarcodeFormats wanted;
        for (const FormatName& entry : kFormats) {
            if ((options.formats & entry.format) != 0) wanted |= entry.decoder;
        }
        const cv::Mat pixels = Luminance(*image);
        // An empty set of formats would mean every format to zxing.
        if (!pixels.empty() && !wanted.empty()) {
            const DecodeArea area(pixels, options);
            if (!area.Empty()) {
                if (!(wanted & kMatrix).empty()) ReadMatrix(area.Pixels(), wanted & kMatrix, symbols);
                if (!(wanted & kLinear).empty()) ReadLinear(area.Pixels(), wanted & kLinear, options, symbols);
                DropParts(area.Pixels(), symbols);
                for (Found& found : symbols) {
                    for (ZXing::PointI& corner : found.corners) corner = area.ToImage(corner);
                }
            }
        }
    } catch (const std::exception&) {
        // What was read before the failure still goes into the result.
    }
    try {
        for (const Found& found : symbols) {
            kex::CBarcodeResultItem* item = MakeItem(found);
            if (item == nullptr) continue;
            decoded->AddItem(item);
            item->Release();
        }
    } catch (const std::exception&) {
        // Items made before memory ran out stay in the result.
    }
    return decoded;
}

} // namespace standin
} // namespace zembrix
