#include "ReadingCorpus.h"

#include <zint.h>

#include <jpeglib.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace zembrix_corpus {

namespace {

// --- symbols ---

struct Code {
    int symbology;
    const char* data;
    int inputMode;
    const char* format;
    const char* text;
    const char* addOn;  // the add-on's digits, for EAN and UPC symbols that carry one
};

const Code kCode128{BARCODE_CODE128, "Zembrix-128/42", DATA_MODE, "CODE_128", "Zembrix-128/42", nullptr};
const Code kCode128Short{BARCODE_CODE128, "ZX45", DATA_MODE, "CODE_128", "ZX45", nullptr};
const Code kCode39{BARCODE_CODE39, "ZX-39 PART7", DATA_MODE, "CODE_39", "ZX-39 PART7", nullptr};
const Code kCode93{BARCODE_CODE93, "CODE93 TEST", DATA_MODE, "CODE_93", "CODE93 TEST", nullptr};
const Code kCodabar{BARCODE_CODABAR, "A40156B", DATA_MODE, "CODABAR", "40156", nullptr};
const Code kItf{BARCODE_C25INTER, "30712345000010", DATA_MODE, "ITF", "30712345000010", nullptr};
const Code kEan8{BARCODE_EANX, "9638507", DATA_MODE, "EAN_8", "96385074", nullptr};
const Code kEan13{BARCODE_EANX, "590123412345", DATA_MODE, "EAN_13", "5901234123457", nullptr};
const Code kUpcA{BARCODE_UPCA, "03600029145", DATA_MODE, "UPC_A", "036000291452", nullptr};
const Code kUpcE{BARCODE_UPCE, "0123456", DATA_MODE, "UPC_E", "01234565", nullptr};
const Code kEan13Two{BARCODE_EANX, "400638133393+12", DATA_MODE, "EAN_13", "4006381333931", "12"};
const Code kEan13Five{BARCODE_EANX, "978020137962+52495", DATA_MODE, "EAN_13", "9780201379624", "52495"};
const Code kUpcATwo{BARCODE_UPCA, "01234567890+07", DATA_MODE, "UPC_A", "012345678905", "07"};
const Code kUpcEFive{BARCODE_UPCE, "0654321+90001", DATA_MODE, "UPC_E", "06543217", "90001"};
const Code kDataBar{BARCODE_DBAR_OMN, "0950110153001", DATA_MODE, "GS1_DATABAR", "09501101530010", nullptr};
const Code kDataBarStackedOmni{BARCODE_DBAR_OMNSTK, "2001234567890", DATA_MODE, "GS1_DATABAR", "20012345678909",
                               nullptr};
const Code kDataBarStacked{BARCODE_DBAR_STK, "0061414199999", DATA_MODE, "GS1_DATABAR", "00614141999996", nullptr};
const Code kDataBarExpanded{BARCODE_DBAR_EXP, "[01]98898765432106[3202]012345[15]991231", GS1_MODE,
                            "GS1_DATABAR_EXPANDED", "(01)98898765432106(3202)012345(15)991231", nullptr};
const Code kDataBarExpandedStacked{BARCODE_DBAR_EXPSTK, "[01]09501101530003[17]250101[10]ABC123", GS1_MODE,
                                   "GS1_DATABAR_EXPANDED", "(01)09501101530003(17)250101(10)ABC123", nullptr};
const Code kQr{BARCODE_QRCODE, "https://zembrix.example/q/7", DATA_MODE, "QR_CODE", "https://zembrix.example/q/7",
               nullptr};
const Code kMicroQr{BARCODE_MICROQR, "ZX12345", DATA_MODE, "MICRO_QR", "ZX12345", nullptr};
const Code kDataMatrix{BARCODE_DATAMATRIX, "Zembrix DM 0042", DATA_MODE, "DATAMATRIX", "Zembrix DM 0042", nullptr};
const Code kAztec{BARCODE_AZTEC, "Zembrix Aztec 99", DATA_MODE, "AZTEC", "Zembrix Aztec 99", nullptr};
const Code kMaxiCode{BARCODE_MAXICODE, "Zembrix MaxiCode 7", DATA_MODE, "MAXICODE", "Zembrix MaxiCode 7", nullptr};
const Code kPdf417{BARCODE_PDF417, "Zembrix PDF417 sample", DATA_MODE, "PDF417", "Zembrix PDF417 sample", nullptr};

// The symbol at `module` pixels a module (fractions allowed), black on white, with its quiet zones
// or, `bare`, without any. Linear symbols are `rows` modules high where that is not 0.
cv::Mat Render(const Code& code, double module, int rows, bool bare = false) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (symbol == nullptr) throw std::runtime_error("zint: out of memory");
    // Drawn at whole pixels a module, at least the size wanted, then scaled down to it.
    const int drawn = std::max(1, static_cast<int>(std::ceil(module)));
    symbol->symbology = code.symbology;
    symbol->input_mode = code.inputMode;
    symbol->scale = static_cast<float>(drawn) / 2.0f;
    symbol->show_hrt = 0;
    symbol->output_options = bare ? BARCODE_NO_QUIET_ZONES : BARCODE_QUIET_ZONES;
    if (rows > 0) symbol->height = static_cast<float>(rows);
    const std::string data = code.data;
    const int error = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                                 static_cast<int>(data.size()), 0);
    if (error >= ZINT_ERROR) throw std::runtime_error(std::string("zint: ") + symbol->errtxt);
    const cv::Mat rgb(symbol->bitmap_height, symbol->bitmap_width, CV_8UC3, symbol->bitmap);
    cv::Mat gray;
    cv::cvtColor(rgb, gray, cv::COLOR_RGB2GRAY);
    if (drawn == module) return gray;
    cv::Mat scaled;
    const double factor = module / drawn;
    cv::resize(gray, scaled, cv::Size(), factor, factor, cv::INTER_AREA);
    return scaled;
}

// --- damage ---

using Damage = std::function<void(cv::Mat&, std::mt19937&)>;

Damage Blur(double sigma) {
    return [sigma](cv::Mat& page, std::mt19937&) { cv::GaussianBlur(page, page, cv::Size(), sigma); };
}

// Motion blur along x, `length` pixels.
Damage Smear(int length) {
    return [length](cv::Mat& page, std::mt19937&) {
        const cv::Mat kernel = cv::Mat::ones(1, length, CV_32F) / static_cast<float>(length);
        cv::filter2D(page, page, -1, kernel);
    };
}

Damage Noise(double sigma) {
    return [sigma](cv::Mat& page, std::mt19937& random) {
        std::normal_distribution<double> noise(0.0, sigma);
        for (int y = 0; y < page.rows; ++y) {
            unsigned char* row = page.ptr<unsigned char>(y);
            for (int x = 0; x < page.cols; ++x) row[x] = cv::saturate_cast<unsigned char>(row[x] + noise(random));
        }
    };
}

// Ink and paper: black becomes `dark`, white `light`.
Damage Contrast(int dark, int light) {
    return [dark, light](cv::Mat& page, std::mt19937&) { page.convertTo(page, -1, (light - dark) / 255.0, dark); };
}

// Compressed and read back as a JPEG file of the given quality.
Damage Jpeg(int quality) {
    return [quality](cv::Mat& page, std::mt19937&) {
        jpeg_compress_struct compress{};
        jpeg_error_mgr errors{};
        compress.err = jpeg_std_error(&errors);
        jpeg_create_compress(&compress);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&compress, &buffer, &size);
        compress.image_width = static_cast<JDIMENSION>(page.cols);
        compress.image_height = static_cast<JDIMENSION>(page.rows);
        compress.input_components = 1;
        compress.in_color_space = JCS_GRAYSCALE;
        jpeg_set_defaults(&compress);
        jpeg_set_quality(&compress, quality, TRUE);
        jpeg_start_compress(&compress, TRUE);
        while (compress.next_scanline < compress.image_height) {
            JSAMPROW row = page.ptr<unsigned char>(static_cast<int>(compress.next_scanline));
            jpeg_write_scanlines(&compress, &row, 1);
        }
        jpeg_finish_compress(&compress);
        jpeg_destroy_compress(&compress);

        jpeg_decompress_struct decompress{};
        decompress.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompress);
        jpeg_mem_src(&decompress, buffer, size);
        jpeg_read_header(&decompress, TRUE);
        jpeg_start_decompress(&decompress);
        while (decompress.output_scanline < decompress.output_height) {
            JSAMPROW row = page.ptr<unsigned char>(static_cast<int>(decompress.output_scanline));
            jpeg_read_scanlines(&decompress, &row, 1);
        }
        jpeg_finish_decompress(&decompress);
        jpeg_destroy_decompress(&decompress);
        std::free(buffer);
    };
}

// Turned clockwise by `degrees` about the middle onto a page that holds all of it, paper where
// there was none.
Damage Turn(double degrees) {
    return [degrees](cv::Mat& page, std::mt19937&) {
        const cv::Point2f middle((page.cols - 1) / 2.0f, (page.rows - 1) / 2.0f);
        cv::Mat turn = cv::getRotationMatrix2D(middle, -degrees, 1.0);
        const cv::Rect2f bounds = cv::RotatedRect(middle, page.size(), static_cast<float>(degrees)).boundingRect2f();
        turn.at<double>(0, 2) += bounds.width / 2.0 - middle.x;
        turn.at<double>(1, 2) += bounds.height / 2.0 - middle.y;
        cv::Mat turned;
        cv::warpAffine(page, turned, turn, cv::Size(static_cast<int>(std::ceil(bounds.width)),
                                                   static_cast<int>(std::ceil(bounds.height))),
                       cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
        page = turned;
    };
}

// Seen at a slant: the top edge narrowed by `top` and the right edge by `right`, as fractions.
Damage Slant(double top, double right) {
    return [top, right](cv::Mat& page, std::mt19937&) {
        const float w = static_cast<float>(page.cols - 1);
        const float h = static_cast<float>(page.rows - 1);
        const cv::Point2f from[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const float t = static_cast<float>(top * w / 2);
        const float r = static_cast<float>(right * h / 2);
        const cv::Point2f to[4] = {{t, 0}, {w - t, r}, {w, h - r}, {0, h}};
        cv::warpPerspective(page, page, cv::getPerspectiveTransform(from, to), page.size(), cv::INTER_LINEAR,
                            cv::BORDER_CONSTANT, cv::Scalar(255));
    };
}

// A band of glare across the page: rows from `from` for `height` (fractions of the page's height)
// washed towards white by `strength`, fading at its edges.
Damage Glare(double from, double height, double strength) {
    return [from, height, strength](cv::Mat& page, std::mt19937&) {
        const double top = from * page.rows;
        const double span = height * page.rows;
        for (int y = 0; y < page.rows; ++y) {
            const double inside = (y - top) / span;
            if (inside < 0 || inside > 1) continue;
            const double weight = strength * std::min(1.0, 4 * std::min(inside, 1 - inside));
            unsigned char* row = page.ptr<unsigned char>(y);
            for (int x = 0; x < page.cols; ++x) {
                row[x] = cv::saturate_cast<unsigned char>(row[x] + (255 - row[x]) * weight);
            }
        }
    };
}

// Rows lost by a scanner: `count` bands of `rows` rows each, from `from` on, filled with paper.
Damage MissingRows(double from, int count, int rows) {
    return [from, count, rows](cv::Mat& page, std::mt19937&) {
        for (int band = 0; band < count; ++band) {
            const int top = static_cast<int>(from * page.rows) + band * rows * 3;
            for (int y = std::max(0, top); y < std::min(page.rows, top + rows); ++y) page.row(y).setTo(255);
        }
    };
}

// A dark crease from one side to the other, `width` pixels wide.
Damage Crease(double leftY, double rightY, int width) {
    return [leftY, rightY, width](cv::Mat& page, std::mt19937&) {
        cv::line(page, cv::Point(0, static_cast<int>(leftY * page.rows)),
                 cv::Point(page.cols - 1, static_cast<int>(rightY * page.rows)), cv::Scalar(90), width, cv::LINE_AA);
    };
}

// The page's pixels taken from where `from` says, paper where that lies off the page.
void Remap(cv::Mat& page, const std::function<cv::Point2f(int x, int y)>& from) {
    cv::Mat mapX(page.size(), CV_32FC1);
    cv::Mat mapY(page.size(), CV_32FC1);
    for (int y = 0; y < page.rows; ++y) {
        for (int x = 0; x < page.cols; ++x) {
            const cv::Point2f source = from(x, y);
            mapX.at<float>(y, x) = source.x;
            mapY.at<float>(y, x) = source.y;
        }
    }
    cv::Mat bent;
    cv::remap(page, bent, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
    page = bent;
}

// Wrapped round a can whose axis runs down the middle of the page, `radius` times the page's
// width, and seen from the front: the page is squeezed more the farther it lies from the middle.
Damage Can(double radius) {
    return [radius](cv::Mat& page, std::mt19937&) {
        const double middle = (page.cols - 1) / 2.0;
        const double r = radius * page.cols;
        Remap(page, [middle, r](int x, int y) {
            const double seen = std::clamp((x - middle) / r, -1.0, 1.0);
            return cv::Point2f(static_cast<float>(middle + r * std::asin(seen)), static_cast<float>(y));
        });
    };
}

// A dent across the rows from `from` to `to` (fractions of the page's height): each row pushed to
// and fro along itself in waves `period` pixels long, up to `depth` pixels, most in the middle
// of the dent. What crosses the dent's rows comes out uneven, though unbroken.
Damage Dent(double from, double to, double depth, double period) {
    return [from, to, depth, period](cv::Mat& page, std::mt19937&) {
        const double top = from * page.rows;
        const double height = (to - from) * page.rows;
        Remap(page, [top, height, depth, period](int x, int y) {
            const double inside = (y - top) / height;
            const double strength = inside < 0 || inside > 1 ? 0 : std::min(1.0, 3 * std::sin(M_PI * inside));
            return cv::Point2f(static_cast<float>(x + depth * strength * std::sin(2 * M_PI * x / period)),
                               static_cast<float>(y));
        });
    };
}

// --- pages ---

// A mark's x for a copy beside the mark before it, as close as their quiet zones allow.
constexpr int kBeside = -1;
// A mark's x or y that puts it against the far side of the case's page, its right or its bottom.
constexpr int kFar = -2;

struct Mark {
    const Code* code;
    double module;  // pixels a module
    int x;          // or kBeside
    int y;
    int quarterTurns = 0;  // clockwise
    int rows = 0;          // the height of a linear symbol, in modules; 0 for its usual
    bool bare = false;     // without quiet zones
};

struct Case {
    std::string name;
    int width;
    int height;
    std::vector<Mark> marks;
    std::vector<Damage> damage;
    bool readAddOns = false;
    // Whether the page ends where its symbols do, without a margin of paper.
    bool tight = false;
};

// The case's page, grown where its symbols need more room, with a margin of paper unless tight.
CorpusImage Make(const Case& c, unsigned seed) {
    const int margin = c.tight ? 0 : 20;
    std::vector<cv::Mat> symbols;
    std::vector<cv::Rect> places;
    int width = c.width;
    int height = c.height;
    for (const Mark& mark : c.marks) {
        cv::Mat symbol = Render(*mark.code, mark.module, mark.rows, mark.bare);
        static const cv::RotateFlags kTurns[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180, cv::ROTATE_90_COUNTERCLOCKWISE};
        if (mark.quarterTurns % 4 != 0) cv::rotate(symbol, symbol, kTurns[mark.quarterTurns % 4 - 1]);
        int x = mark.x == kBeside && !places.empty() ? places.back().br().x : mark.x;
        if (mark.x == kFar) x = c.width - symbol.cols;
        const int y = mark.y == kFar ? c.height - symbol.rows : mark.y;
        const cv::Rect place(x, y, symbol.cols, symbol.rows);
        for (const cv::Rect& other : places) {
            if ((place & other).area() != 0) throw std::logic_error(c.name + ": symbols overlap");
        }
        width = std::max(width, place.br().x + margin);
        height = std::max(height, place.br().y + margin);
        symbols.push_back(symbol);
        places.push_back(place);
    }
    cv::Mat page(height, width, CV_8UC1, cv::Scalar(255));
    CorpusImage image;
    image.name = c.name;
    image.readAddOns = c.readAddOns;
    for (std::size_t index = 0; index < c.marks.size(); ++index) {
        const Mark& mark = c.marks[index];
        symbols[index].copyTo(page(places[index]));
        std::string text = mark.code->text;
        if (c.readAddOns && mark.code->addOn != nullptr) text += std::string(" ") + mark.code->addOn;
        image.expected.push_back({mark.code->format, text});
    }
    std::mt19937 random(seed);
    for (const Damage& damage : c.damage) damage(page, random);
    image.width = page.cols;
    image.height = page.rows;
    image.pixels.assign(page.datastart, page.dataend);
    if (!page.isContinuous()) throw std::logic_error("a page with padded rows");
    return image;
}

} // namespace

std::vector<CorpusImage> ReadingCorpus() {
    std::vector<Case> cases = {
        // One symbol of each linear format, each with its own damage.
        {"Code 128, blurred and noisy", 520, 220, {{&kCode128, 2.5, 30, 30}}, {Blur(1.2), Noise(10)}},
        {"Code 39, turned 12 degrees, JPEG", 560, 260, {{&kCode39, 2, 30, 40}}, {Turn(12), Jpeg(40)}},
        {"Code 93, at a slant, blurred", 460, 240, {{&kCode93, 2.5, 30, 40}}, {Slant(0.15, 0.1), Blur(1.0)}},
        {"Codabar, dim, noisy and compressed", 420, 200, {{&kCodabar, 2.5, 30, 30}},
         {Contrast(70, 200), Noise(12), Jpeg(35)}},
        {"ITF, a glare band across the middle", 560, 260, {{&kItf, 3, 30, 30, 0, 50}},
         {Glare(0.4, 0.2, 0.9), Noise(4)}},
        {"EAN-8, a quarter turn, noisy and compressed", 300, 420, {{&kEan8, 3, 30, 30, 1}},
         {Blur(0.8), Noise(10), Jpeg(40)}},
        {"EAN-13, glare across the middle", 460, 360, {{&kEan13, 3.5, 30, 30}}, {Glare(0.35, 0.25, 0.95), Noise(6)}},
        {"UPC-A, blurred, noisy and compressed", 460, 340, {{&kUpcA, 3.5, 30, 30}},
         {Blur(1.5), Noise(8), Jpeg(45)}},
        {"UPC-E, creased and turned 5 degrees", 300, 300, {{&kUpcE, 3.5, 30, 30}}, {Crease(0.2, 0.8, 3), Turn(5)}},
        {"UPC-A upside down under glare", 460, 340, {{&kUpcA, 3.5, 30, 30, 2}}, {Glare(0.3, 0.3, 0.9), Blur(1.0)}},
        {"Code 128 tilted 7 degrees, rows missing", 560, 300, {{&kCode128, 2.5, 40, 40, 0, 60}},
         {Turn(7), MissingRows(0.4, 3, 4), Noise(6)}},
        {"Code 128 at 45 degrees, read across rows and columns", 400, 400, {{&kCode128Short, 3, 30, 30, 0, 110}},
         {Turn(45), Blur(0.8), Noise(5)}},
        {"Code 39, smeared", 560, 220, {{&kCode39, 3, 30, 30}}, {Smear(3), Noise(5)}},

        // Add-ons: ignored by default, read when asked, one barcode either way.
        {"EAN-13 with a 2-digit add-on, ignored", 560, 340, {{&kEan13Two, 3, 30, 30}}, {Blur(1.0), Noise(6)}},
        {"EAN-13 with a 5-digit add-on, read", 620, 340, {{&kEan13Five, 3, 30, 30}}, {Blur(0.8), Noise(5)}, true},
        {"UPC-A with a 2-digit add-on, read, glare over the middle", 600, 380, {{&kUpcATwo, 3, 30, 30}},
         {Glare(0.35, 0.2, 0.9), Noise(5)}, true},
        {"UPC-E with a 5-digit add-on, ignored", 480, 320, {{&kUpcEFive, 3, 30, 30}}, {Turn(4), Jpeg(50)}},
        {"UPC-E with a 5-digit add-on, read", 480, 320, {{&kUpcEFive, 3, 30, 30}}, {Blur(0.8)}, true},

        // GS1 DataBar of every kind zxing-cpp reads.
        {"DataBar, blurred and noisy", 480, 240, {{&kDataBar, 3, 30, 30}}, {Blur(1.0), Noise(8)}},
        {"DataBar, two copies in a row, turned 4 degrees", 0, 0, {{&kDataBar, 3, 30, 30}, {&kDataBar, 3, kBeside, 30}},
         {Turn(4), Noise(6)}},
        {"DataBar stacked omnidirectional", 360, 320, {{&kDataBarStackedOmni, 3, 30, 30}}, {Blur(0.8), Noise(5)}},
        {"DataBar stacked", 360, 200, {{&kDataBarStacked, 3, 30, 30}}, {Noise(5)}},
        {"DataBar expanded at a slant", 820, 240, {{&kDataBarExpanded, 2.5, 30, 40}}, {Slant(0.08, 0.05), Noise(6)}},
        {"DataBar expanded stacked, compressed", 560, 360, {{&kDataBarExpandedStacked, 3, 30, 30}},
         {Blur(0.8), Jpeg(50)}},
        {"DataBar expanded, two copies in a row", 0, 0,
         {{&kDataBarExpanded, 2.5, 20, 30}, {&kDataBarExpanded, 2.5, kBeside, 30}}, {Noise(6), Jpeg(60)}},

        // Several symbols, copies in a row, small and large.
        {"Code 128, two copies in a row, tilted 6 degrees", 0, 0,
         {{&kCode128, 2.5, 30, 40, 0, 40}, {&kCode128, 2.5, kBeside, 40, 0, 40}}, {Turn(6), Blur(0.8), Noise(5)}},
        {"a QR code beside linear symbols", 0, 0, {{&kQr, 5, 30, 30}, {&kEan13, 3, 30, 300}, {&kCode93, 2, 460, 320}},
         {Blur(0.8), Noise(6), Jpeg(60)}},
        // zxing-cpp 1.4 finds Data Matrix and Aztec symbols beside others only now and then, and an
        // Aztec symbol only about the middle of the image.
        {"Data Matrix, turned 20 degrees, noisy", 300, 240, {{&kDataMatrix, 6, 40, 40}}, {Turn(20), Noise(8), Jpeg(60)}},
        {"Aztec in the middle, turned 10 degrees, compressed", 0, 0, {{&kAztec, 5, 20, 20}},
         {Turn(10), Noise(5), Jpeg(60)}},
        {"MaxiCode alone, noisy", 0, 0, {{&kMaxiCode, 1, 20, 20}}, {Noise(6)}},
        {"PDF417, Micro QR and a DataBar", 900, 420,
         {{&kPdf417, 2.5, 30, 30}, {&kMicroQr, 6, 620, 30}, {&kDataBar, 3, 30, 220}}, {Turn(3), Noise(5)}},
        {"small Code 128", 0, 0, {{&kCode128, 2, 10, 10, 0, 20}}, {Noise(4)}},
        {"large EAN-13 on a large page", 1700, 1300, {{&kEan13, 14, 100, 100}}, {Blur(2.5), Noise(8), Jpeg(60)}},
        {"large Code 39 and a small UPC-A", 1400, 900, {{&kCode39, 5, 40, 40, 0, 80}, {&kUpcA, 2, 900, 600}},
         {Turn(2), Noise(6)}},

        // Nothing to read.
        {"blank paper, noisy", 640, 480, {}, {Noise(12), Jpeg(40)}},
        {"stripes that are no symbol", 640, 480, {}, {[](cv::Mat& page, std::mt19937& random) {
             std::uniform_int_distribution<int> width(1, 9);
             for (int x = 40, dark = 1; x < page.cols - 40; dark = !dark) {
                 const int w = width(random);
                 if (dark) page(cv::Rect(x, 60, std::min(w, page.cols - 40 - x), 300)).setTo(30);
                 x += w;
             }
         }, Blur(1.0), Noise(6)}},

        // A photo of a UPC-E on a drink can: squeezed towards the can's sides, and dented across its
        // middle rows, which read nothing; the rows above and below the dent read it. Two such
        // copies one above the other, with paper between them, stay two.
        {"UPC-E on a can, dented across the middle", 240, 240, {{&kUpcE, 1.8, 60, 40}},
         {Can(0.55), Dent(0.24, 0.5, 2, 9), Blur(0.5), Noise(4)}},
        {"two dented UPC-E copies one above the other", 240, 0, {{&kUpcE, 1.8, 60, 20}, {&kUpcE, 1.8, 60, 170}},
         {Dent(0.136, 0.357, 2, 9), Dent(0.671, 0.893, 2, 9), Blur(0.5), Noise(4)}},
    };

    // Each linear format across and down the page in one image; and drawn without quiet zones on a
    // page that ends where the symbol does, in each of the four directions by turns.
    const struct {
        const char* name;
        const Code* code;
    } linears[] = {{"Code 128", &kCode128}, {"Code 39", &kCode39}, {"Code 93", &kCode93},
                   {"Codabar", &kCodabar}, {"ITF", &kItf}, {"EAN-8", &kEan8}, {"EAN-13", &kEan13},
                   {"UPC-A", &kUpcA}, {"UPC-E", &kUpcE}, {"DataBar", &kDataBar},
                   {"DataBar stacked omnidirectional", &kDataBarStackedOmni}, {"DataBar expanded", &kDataBarExpanded}};
    int turns = 0;
    for (const auto& linear : linears) {
        const std::string name = linear.name;
        cases.push_back({name + " across and down", 0, 0,
                         {{linear.code, 2, 20, 20}, {linear.code, 2, kBeside, 20, turns % 2 == 0 ? 1 : 3}},
                         {Blur(0.7), Noise(5)}});
        cases.push_back({name + " touching the page's edges", 0, 0, {{linear.code, 2, 0, 0, turns, 0, true}}, {Noise(4)},
                         false, true});
        turns = (turns + 1) % 4;
    }
    // Blurred symbols against the far corner of a page large enough for the pyramid's layers: one
    // layer reads such a symbol on the lines along its edge, another on those of its body.
    const struct {
        const char* name;
        const Code* code;
        double module;
        int rows;
        int side;
        int quarterTurns;
    } corners[] = {{"Codabar", &kCodabar, 8, 40, 700, 0}, {"Codabar", &kCodabar, 8, 40, 700, 1},
                   {"Codabar", &kCodabar, 8, 40, 700, 2}, {"Codabar", &kCodabar, 8, 40, 700, 3},
                   {"EAN-8", &kEan8, 4, 0, 700, 1},       {"EAN-8", &kEan8, 4, 0, 702, 2}};
    for (const auto& corner : corners) {
        cases.push_back({std::string(corner.name) + " blurred in the far corner, " +
                             std::to_string(corner.quarterTurns) + " quarter turns",
                         corner.side, corner.side,
                         {{corner.code, corner.module, kFar, kFar, corner.quarterTurns, corner.rows, true}},
                         {Blur(0.4 * corner.module)}, false, true});
    }
    std::vector<CorpusImage> images;
    unsigned seed = 1;
    for (const Case& c : cases) images.push_back(Make(c, seed++));
    return images;
}

std::vector<CorpusImage> DamagedDataBars(int count, unsigned seed) {
    static const Code* const kCodes[] = {&kDataBar, &kDataBarStackedOmni, &kDataBarStacked, &kDataBarExpanded,
                                         &kDataBarExpandedStacked};
    std::mt19937 random(seed);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::vector<CorpusImage> images;
    for (int index = 0; index < count; ++index) {
        const Code& code = *kCodes[index % std::size(kCodes)];
        const double module = uniform(1.5, 4);
        // Copies side by side and tall symbols: the pairs of a symbol turn up again on one row and
        // across many rows.
        const int copies = 1 + index % 3;
        const int rows = index % 2 == 0 ? 0 : static_cast<int>(uniform(40, 120));
        const cv::Mat symbol = Render(code, module, rows);
        Case c{"damaged DataBar", copies * (symbol.cols + 20) + 40, symbol.rows + 60, {}, {}};
        for (int copy = 0; copy < copies; ++copy) c.marks.push_back({&code, module, 20 + copy * (symbol.cols + 20), 30, 0, rows});
        c.damage = {Turn(uniform(-15, 15)), Blur(uniform(0.3, 2.0)), Glare(uniform(0, 0.8), uniform(0.05, 0.4), 0.9),
                    MissingRows(uniform(0, 0.8), 1 + index % 4, 1 + index % 6), Noise(uniform(2, 25)),
                    Jpeg(static_cast<int>(uniform(20, 90)))};
        if (index % 4 == 3) c.damage.push_back(Slant(uniform(0, 0.3), uniform(0, 0.2)));
        CorpusImage image = Make(c, random());
        image.name = "damaged " + std::string(code.format) + " " + std::to_string(index);
        images.push_back(std::move(image));
    }
    return images;
}

namespace {

// The corpus's linear symbol of the format named as the decoder names it.
Code LinearCode(const std::string& format) {
    static const Code* const kCodes[] = {&kCode128, &kCode39, &kCode93, &kCodabar, &kItf, &kEan8, &kEan13,
                                         &kUpcA, &kUpcE, &kDataBar, &kDataBarExpanded};
    const auto found = std::find_if(std::begin(kCodes), std::end(kCodes),
                                    [&format](const Code* code) { return format == code->format; });
    if (found == std::end(kCodes)) throw std::invalid_argument("no linear symbol of format " + format);
    return **found;
}

} // namespace

CorpusImage LinearShape(const std::string& format, const std::string& data, double pixels, int rows, double degrees,
                        int width, int height, int x, int y) {
    Code code = LinearCode(format);
    if (!data.empty()) {
        if (code.symbology != BARCODE_CODE128 && code.symbology != BARCODE_C25INTER) {
            throw std::invalid_argument(format + " holds the corpus's own data");
        }
        code.data = code.text = data.c_str();
    }
    cv::Mat symbol = Render(code, pixels, rows);
    std::mt19937 unused;
    if (degrees != 0) Turn(degrees)(symbol, unused);
    const cv::Rect place(x - symbol.cols / 2, y - symbol.rows / 2, symbol.cols, symbol.rows);
    if ((place & cv::Rect(0, 0, width, height)) != place) throw std::invalid_argument("the symbol leaves the page");
    cv::Mat page(height, width, CV_8UC1, cv::Scalar(255));
    symbol.copyTo(page(place));
    CorpusImage image;
    char module[16];
    std::snprintf(module, sizeof module, "%g", pixels);
    image.name = format + " at " + module + " px a module, turned " + std::to_string(static_cast<int>(degrees)) +
                 " degrees, at (" + std::to_string(x) + ", " + std::to_string(y) + ") of " + std::to_string(width) + " x " +
                 std::to_string(height) + " px";
    image.width = width;
    image.height = height;
    image.pixels.assign(page.datastart, page.dataend);
    image.expected.push_back({code.format, code.text});
    return image;
}

CorpusImage LinearGroup(const std::vector<LinearSymbol>& symbols, const Arrangement& arrangement) {
    constexpr int kMargin = 40;
    std::vector<cv::Mat> rendered;
    std::string name;
    int along = 0;   // the group's extent in the direction it grows
    int across = 0;  // and across it
    for (const LinearSymbol& symbol : symbols) {
        Code code = LinearCode(symbol.format);
        code.data = symbol.data.c_str();
        rendered.push_back(Render(code, arrangement.module, arrangement.rows));
        const cv::Mat& drawn = rendered.back();
        along += (rendered.size() > 1 ? arrangement.gap : 0) + (arrangement.beside ? drawn.cols : drawn.rows);
        across = std::max(across, arrangement.beside ? drawn.rows : drawn.cols);
        name += (name.empty() ? "" : ", ") + symbol.format + " \"" + symbol.text + "\"";
    }
    const int width = 2 * kMargin + (arrangement.beside ? along : across);
    const int height = 2 * kMargin + (arrangement.beside ? across : along);
    cv::Mat page(height, width, CV_8UC1, cv::Scalar(255));
    int at = kMargin;
    for (const cv::Mat& drawn : rendered) {
        const int room = across - (arrangement.beside ? drawn.rows : drawn.cols);
        const int side = kMargin + static_cast<int>(std::lround(arrangement.align * room));
        const cv::Rect place = arrangement.beside ? cv::Rect(at, side, drawn.cols, drawn.rows)
                                                  : cv::Rect(side, at, drawn.cols, drawn.rows);
        drawn.copyTo(page(place));
        at += (arrangement.beside ? drawn.cols : drawn.rows) + arrangement.gap;
    }
    std::mt19937 unused;
    const double quarters = arrangement.degrees / 90;
    if (quarters == std::floor(quarters)) {
        // Quarter turns exactly, pixel for pixel.
        static const cv::RotateFlags kTurns[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180,
                                                 cv::ROTATE_90_COUNTERCLOCKWISE};
        const int turns = (static_cast<int>(quarters) % 4 + 4) % 4;
        if (turns != 0) cv::rotate(page, page, kTurns[turns - 1]);
    } else {
        Turn(arrangement.degrees)(page, unused);
    }
    if (arrangement.keystone > 0) Slant(arrangement.keystone, 0)(page, unused);
    if (arrangement.keystone < 0) Slant(0, -arrangement.keystone)(page, unused);
    char shape[160];
    std::snprintf(shape, sizeof shape, " at %g px a module, %d px apart %s, aligned at %g, turned %g degrees, slant %g",
                  arrangement.module, arrangement.gap, arrangement.beside ? "in a row" : "one below the other",
                  arrangement.align, arrangement.degrees, arrangement.keystone);
    CorpusImage image;
    image.name = name + shape;
    image.width = page.cols;
    image.height = page.rows;
    image.pixels.assign(page.datastart, page.dataend);
    if (!page.isContinuous()) throw std::logic_error("a page with padded rows");
    for (const LinearSymbol& symbol : symbols) image.expected.push_back({symbol.format, symbol.text});
    return image;
}

} // namespace zembrix_corpus
