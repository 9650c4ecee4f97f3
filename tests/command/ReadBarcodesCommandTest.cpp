// scripts/read-barcodes.sh from outside, one table of cases: help, usage errors, files and folders,
// unreadable files (a damaged JPEG told from one cut short), and barcode texts and file names that
// hold line breaks, controls, NUL and bytes beyond ASCII; 16-bit PNGs read as at 8 bits; and a run
// that shows each file's results before the next file is read; PDF pages damaged or missing, and
// page trees counting or naming more pages than they hold, under wall and memory caps. The
// script runs against this build (ZEMBRIX_BUILD_DIR, set by ctest).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../standin/PdfText.h"
#include "../standin/TempDir.h"
#include "../standin/WrittenImages.h"
#include "BarcodeImages.h"
#include "ReadingCorpus.h"

namespace {

using ZXing::BarcodeFormat;

// What the fixtures' files hold; the names are below the fixture folder.
struct Symbol {
    BarcodeFormat format;
    std::string text;
};

std::vector<unsigned char> Png(const std::vector<Symbol>& symbols) {
    zembrix_images::GrayImage page = zembrix_images::Canvas(400, 260 * static_cast<int>(symbols.size()));
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        zembrix_images::Paste(page, zembrix_images::Encode(symbols[i].format, symbols[i].text, 220, 220),
                              90, 20 + 260 * static_cast<int>(i));
    }
    return zembrix_images::EncodePng(page);
}

// A page of linear symbols from the reading corpus, as an 8-bit gray PNG file.
std::vector<unsigned char> Png(const std::vector<zembrix_corpus::LinearSymbol>& symbols,
                               const zembrix_corpus::Arrangement& arrangement) {
    const zembrix_corpus::CorpusImage page = zembrix_corpus::LinearGroup(symbols, arrangement);
    return GrayPngOf(page.width, page.pixels, 8, [](unsigned char value) { return static_cast<int>(value); });
}

// A Code 128 beside a longer one that holds its text, 40 px below it (zxing-cpp reads both on these
// pixels).
std::vector<unsigned char> NeighboursPng() {
    zembrix_corpus::Arrangement arrangement;
    arrangement.module = 3;
    arrangement.rows = 30;
    arrangement.gap = 40;
    return Png({{"CODE_128", "ABCDEFGHIJKL", "ABCDEFGHIJKL"}, {"CODE_128", "DEFG", "DEFG"}}, arrangement);
}

// A GS1 DataBar Expanded beside a GS1 DataBar on a page seen at a slant (zxing-cpp reads both on
// these pixels).
std::vector<unsigned char> DataBarsPng() {
    zembrix_corpus::Arrangement arrangement;
    arrangement.module = 2;
    arrangement.gap = 100;
    arrangement.beside = true;
    arrangement.align = 0.15;
    arrangement.degrees = 180;
    arrangement.keystone = -0.2;
    return Png({{"GS1_DATABAR", "0950110153001", "09501101530010"},
                {"GS1_DATABAR_EXPANDED", "[01]98898765432106[3202]012345[15]991231",
                 "(01)98898765432106(3202)012345(15)991231"}},
               arrangement);
}

// Every control character JSON escapes, the quote and backslash, and bytes that are UTF-8 on
// their own; the QR code holds them as bytes.
const char kLines[] = "line one\nline two\r\n\ttab \"quoted\" back\\slash \x01\x1b[0m\x7f end";
const char kLinesEscaped[] = "line one\\nline two\\r\\n\\ttab \\\"quoted\\\" back\\\\slash \\u0001\\u001B[0m\\u007F end";
// Bytes that are no UTF-8 and no Shift_JIS, so they read as ISO 8859-1: C1 controls, which are
// escaped, and letters, which are not.
const char kBinary[] = "\x85\x9f\xff\xe9|bin";
const char kBinaryEscaped[] = "\\u0085\\u009F\xc3\xbf\xc3\xa9|bin";
// UTF-8 holding NUL, which ends the SDK's text, and letters of two and four bytes after it.
const std::string kNul("nul\0byte\0caf\xc3\xa9 \xf0\x9f\x98\x80", 19);
const char kNulEscaped[] = "nul\\u0000byte\\u0000caf\xc3\xa9 \xf0\x9f\x98\x80";

// File names as bytes and as the command prints them: UTF-8 as it is (escaped as texts are), and
// each byte of a name that is no UTF-8 as \uDCXX.
struct Name {
    std::string bytes;
    std::string printed;
};

const std::vector<Name>& Names() {
    static const std::vector<Name> names = {
        {"lat\xe9.png", "lat\\uDCE9.png"},
        {"cont\x80.png", "cont\\uDC80.png"},
        {"cut\xc3.png", "cut\\uDCC3.png"},
        {"over\xc0\xaf.png", "over\\uDCC0\\uDCAF.png"},
        {"sur\xed\xa0\x80.png", "sur\\uDCED\\uDCA0\\uDC80.png"},
        {"\xff\xfe.png", "\\uDCFF\\uDCFE.png"},
        {"mixed\xc3\xa9\xe9.png", "mixed\xc3\xa9\\uDCE9.png"},
        {"caf\xc3\xa9.png", "caf\xc3\xa9.png"},
        {"\xf0\x9f\x98\x80.png", "\xf0\x9f\x98\x80.png"},
        {"rep\xef\xbf\xbd.png", "rep\\uFFFD.png"},
        {"c\x01\x1b\x7f\t.png", "c\\u0001\\u001B\\u007F\\t.png"},
        {"c1\xc2\x85 \xe2\x80\xa8.png", "c1\\u0085 \\u2028.png"},
        {"q\"b\\.png", "q\\\"b\\\\.png"},
    };
    return names;
}

// What the QR code of the file of each name holds.
std::string NameText(std::size_t index) { return "name " + std::to_string(index); }

constexpr int kMany = 200;

constexpr int kLetterPages = 60;
constexpr int kLongTiffPages = 40;

// Pages `first` to `last` of a document of a QR code of "page N" a page, as printed.
std::string PagesPrinted(int first, int last) {
    std::string pages;
    for (int page = first; page <= last; ++page) {
        const std::string number = std::to_string(page);
        pages += "  page " + number + ": 1 barcode\n    QR_CODE \"page " + number + "\" at CORNERS\n";
    }
    return pages;
}

// Each page of the letter document with its barcode.
std::string LetterPages() { return PagesPrinted(1, kLetterPages); }

zembrix_images::GrayImage PageSymbol(int index) {
    return zembrix_images::Encode(BarcodeFormat::QRCode, "page " + std::to_string(index + 1), 300, 300);
}

// PDF documents of a Code 128 of "page N" on page N, drawn as a raw gray image a point a pixel.
std::string CodePage(int page, int tree, int first, std::vector<std::string>& objects) {
    const zembrix_images::GrayImage symbol =
        zembrix_images::Encode(BarcodeFormat::Code128, "page " + std::to_string(page), 400, 100);
    const std::string width = std::to_string(symbol.width);
    const std::string height = std::to_string(symbol.height);
    objects.push_back("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 " + width + " " + height +
                      "] /Resources << /XObject << /Im0 " + std::to_string(first + 2) + " 0 R >> >> /Contents " +
                      std::to_string(first + 1) + " 0 R >>");
    objects.push_back(PdfStream("", "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q"));
    objects.push_back(PdfStream("/Type /XObject /Subtype /Image /Width " + width + " /Height " + height +
                                    " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                std::string(symbol.pixels.begin(), symbol.pixels.end())));
    return std::to_string(first) + " 0 R ";
}

// `pages` pages of a Code 128 each, the page tree claiming `count`.
std::string CodePages(int pages, long long count) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int page = 1; page <= pages; ++page) kids += CodePage(page, 2, 3 + 3 * (page - 1), objects);
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>";
    return PdfText(objects);
}

// Three pages of a Code 128 each, cut half way through the second page's image: the first page
// whole, the second damaged and the third missing.
std::string CutCodePages() {
    const std::string whole = CodePages(3, 3);
    const std::size_t image = whole.find("stream\n", whole.find("\n8 0 obj\n")) + 7;
    return whole.substr(0, image + 20000);
}

// A page tree 14 nodes deep, each naming the node below it twice, the last naming one blank page
// twice: 16384 pages.
std::string PagesFanningOut() {
    constexpr int kDepth = 14;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < kDepth; ++level) {
        const std::string kid = std::to_string(3 + level) + " 0 R ";
        const std::string parent = level == 0 ? "" : " /Parent " + std::to_string(1 + level) + " 0 R";
        objects.push_back("<< /Type /Pages" + parent + " /Kids [" + kid + kid + "] /Count " +
                          std::to_string(1 << (kDepth - level)) + " >>");
    }
    objects.push_back("<< /Type /Page /Parent " + std::to_string(1 + kDepth) + " 0 R /MediaBox [0 0 1 1] >>");
    return PdfText(objects);
}

class Fixtures {
public:
    Fixtures() {
        Mkdir("folder");
        Mkdir("folder/sub");
        dir.Write("folder/b.png", Png({{BarcodeFormat::QRCode, "second"}}));
        dir.Write("folder/a.PNG", Png({{BarcodeFormat::Code128, "first"}}));
        dir.Write("folder/notes.txt", Bytes("not an image"));
        dir.Write("folder/sub/c.png", Png({{BarcodeFormat::QRCode, "nested"}}));
        Mkdir("empty");
        dir.Write("lines.png", Png({{BarcodeFormat::QRCode, kLines}}));
        dir.Write("binary.png", Png({{BarcodeFormat::QRCode, kBinary}}));
        dir.Write("nul.png", Png({{BarcodeFormat::QRCode, kNul}}));
        dir.Write("two.png", Png({{BarcodeFormat::QRCode, "upper"}, {BarcodeFormat::QRCode, "lower"}}));
        dir.Write("neighbours.png", NeighboursPng());
        dir.Write("databars.png", DataBarsPng());
        dir.Write("-dash.png", Png({{BarcodeFormat::QRCode, "dash"}}));
        dir.Write("new\nline.png", Png({{BarcodeFormat::QRCode, "named"}}));
        std::vector<unsigned char> cut = Png({{BarcodeFormat::QRCode, "cut"}});
        cut.resize(cut.size() / 2);
        dir.Write("bad.png", cut);
        dir.Write("garbage.jpg", Bytes("no image at all"));
        // A JPEG whose data meets a marker half way, the file whole; and the same cut there.
        const zembrix_images::GrayImage page = zembrix_images::Encode(BarcodeFormat::QRCode, "jpeg", 220, 220);
        const std::vector<unsigned char> jpeg = JpegOf(
            page.width, page.height, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
            [&page](int y, std::vector<unsigned char>& row) {
                std::copy_n(page.pixels.begin() + static_cast<long>(y) * page.width, page.width, row.begin());
            });
        dir.Write("damaged.jpg", zembrix_damaged_jpegs::WithMarkerInData(jpeg, 0.5, 0xD9));
        dir.Write("cut.jpg", {jpeg.begin(), jpeg.begin() + static_cast<long>(zembrix_damaged_jpegs::DataAt(jpeg, 0.5))});
        // The reading corpus as dim scans stored at 16 bits, and as their twins at 8 bits.
        Mkdir("dim16");
        Mkdir("dim8");
        int index = 0;
        for (const zembrix_corpus::CorpusImage& image : zembrix_corpus::ReadingCorpus()) {
            const std::string name = "scan-" + std::to_string(100 + index++) + ".png";
            dir.Write("dim16/" + name, GrayPngOf(image.width, image.pixels, 16, DimSixteenBitSample));
            dir.Write("dim8/" + name, GrayPngOf(image.width, image.pixels, 8, [](unsigned char value) {
                          return EightBitSample(DimSixteenBitSample(value));
                      }));
        }
        // Three empty pages, the second too large to be read.
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
        for (const char* side : {"72", "20000", "72"}) {
            objects.push_back(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ") + side + " " + side + "] >>");
        }
        dir.Write("pages.pdf", Bytes(PdfText(objects)));
        // Letter pages at 300 dpi, a QR code of "page N" on each: together they take longer than the
        // time one page may take.
        zembrix_images::WritePdf(dir.File("letter.pdf"), 2550, 3300, kLetterPages, &PageSymbol);
        zembrix_images::WriteTiff(dir.File("three.tiff"), 1275, 1650, 3, &PageSymbol);
        zembrix_images::WriteTiff(dir.File("long.tiff"), 1275, 1650, kLongTiffPages, &PageSymbol);
        // A page of forms that each draw the next twice, 34 deep: billions of squares.
        dir.Write("forms.pdf", Bytes(FormsFanningOut(34, "0 0 1 rg 10 10 1 1 re f")));

        // Damaged pages, and page trees claiming or naming more pages than they hold.
        dir.Write("cut.pdf", Bytes(CutCodePages()));
        dir.Write("counted.pdf", Bytes(CodePages(1, 2147483647)));
        dir.Write("fanning.pdf", Bytes(PagesFanningOut()));

        Mkdir("names");
        for (std::size_t index = 0; index < Names().size(); ++index) {
            dir.Write("names/" + Names()[index].bytes, Png({{BarcodeFormat::QRCode, NameText(index)}}));
        }
        Mkdir("fold\xe9r");
        dir.Write("fold\xe9r/in\xe9.png", Png({{BarcodeFormat::QRCode, "inside"}}));

        // Names long enough that a pipe of one page holds a few dozen of them.
        Mkdir("many");
        for (int index = 0; index < kMany; ++index) {
            dir.Write("many/" + std::string(100, 'p') + std::to_string(1000 + index) + ".png", cut);
        }

        // Files that an ordinary user may not read, beside one that it may.
        Mkdir("locked");
        dir.Write("locked/open.png", Png({{BarcodeFormat::QRCode, "open"}}));
        for (const char* name : {"locked/locked.png", "locked/locked\xe9.png"}) {
            EXPECT_EQ(::chmod(dir.Write(name, Png({{BarcodeFormat::QRCode, "locked"}})).c_str(), 0), 0);
        }
        // An ordinary user goes through to them.
        EXPECT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    }

    std::string Path(const std::string& name) const { return dir.File(name); }

private:
    void Mkdir(const std::string& name) const { EXPECT_EQ(::mkdir(dir.File(name).c_str(), 0755), 0); }
    static std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    TempDir dir;
};

const Fixtures& Files() {
    static const Fixtures fixtures;
    return fixtures;
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The launcher's note about JDK_JAVA_OPTIONS, which ctest sets to -Xcheck:jni, is no output of the
// command's.
std::string WithoutLauncherNote(const std::string& text) {
    return std::regex_replace(text, std::regex("NOTE: Picked up JDK_JAVA_OPTIONS:[^\n]*\n"), "");
}

// Where the command runs, who runs it and where its standard output goes: by default the test's
// own folder and user, and a file that is read back.
struct Setting {
    std::string folder;
    std::string user;
    std::string out;
};

Outcome RunCommand(const std::vector<std::string>& arguments, const Setting& setting = {}) {
    const std::string script = std::getenv("ZEMBRIX_READ_BARCODES");
    const std::string out = setting.out.empty() ? Files().Path("stdout") : setting.out;
    const std::string err = Files().Path("stderr");
    std::string command = setting.folder.empty() ? "" : "cd " + Quote(setting.folder) + " && ";
    command += setting.user + "bash " + Quote(script);
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
    const int status = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = setting.out.empty() ? ReadFile(out) : "";
    run.err = WithoutLauncherNote(ReadFile(err));
    // Shown in the test's log, where ctest looks for JNI warnings.
    std::cout << "$ " << command << "\n" << run.out << run.err << "exit " << run.status << "\n";
    return run;
}

// Corners vary with the encoder; each barcode line keeps its format and text.
std::string WithoutCorners(const std::string& text) {
    static const std::regex corners(" at \\(-?\\d+, -?\\d+\\) \\(-?\\d+, -?\\d+\\) \\(-?\\d+, -?\\d+\\) \\(-?\\d+, -?\\d+\\)\n");
    return std::regex_replace(text, corners, " at CORNERS\n");
}

// A case: the arguments (fixture names are marked with "@" and turned into their paths), the exit
// status, the whole standard output with the corners taken out (or, starting with "~", a part of
// it), and a part of standard error ("" for none at all).
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

std::string Fill(const std::string& text) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '@') {
            filled += text[i];
            continue;
        }
        std::size_t end = text.find('|', i + 1);
        filled += Files().Path(text.substr(i + 1, end - i - 1));
        i = end;
    }
    return filled;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"ShortHelp", {"-h"}, 0, "~usage: read-barcodes.sh [-h|--help]", ""},
        {"LongHelpAfterFiles", {"@lines.png|", "--help"}, 0, "~Exit status: 0 every page was read", ""},
        {"UnknownOption", {"--verbose", "@lines.png|"}, 2, "", "unknown option: --verbose"},
        {"SampleWithoutArguments", {}, 0,
         "~  page 1: 4 barcodes\n"
         "    QR_CODE \"https://zembrix.example/hello\" at CORNERS\n"
         "    AZTEC \"ZEMBRIX-AZTEC-0042\" at CORNERS\n",
         ""},
        {"FolderInNameOrderSkippingOthers", {"@folder|"}, 0,
         "@folder/a.PNG|\n  page 1: 1 barcode\n    CODE_128 \"first\" at CORNERS\n"
         "@folder/b.png|\n  page 1: 1 barcode\n    QR_CODE \"second\" at CORNERS\n",
         ""},
        {"EmptyFolder", {"@empty|"}, 0, "", ""},
        {"LineBreaksAndControlsEscaped", {"@lines.png|"}, 0,
         "@lines.png|\n  page 1: 1 barcode\n    QR_CODE \"" + std::string(kLinesEscaped) + "\" at CORNERS\n", ""},
        {"BinaryBytesEscaped", {"@binary.png|"}, 0,
         "@binary.png|\n  page 1: 1 barcode\n    QR_CODE \"" + std::string(kBinaryEscaped) + "\" at CORNERS\n", ""},
        {"NulAndWhatFollowsEscaped", {"@nul.png|"}, 0,
         "@nul.png|\n  page 1: 1 barcode\n    QR_CODE \"" + std::string(kNulEscaped) + "\" at CORNERS\n", ""},
        {"TwoBarcodesTwoLines", {"@two.png|"}, 0,
         "@two.png|\n  page 1: 2 barcodes\n    QR_CODE \"upper\" at CORNERS\n    QR_CODE \"lower\" at CORNERS\n", ""},
        {"ASymbolBesideALongerOneHoldingItsText", {"@neighbours.png|"}, 0,
         "@neighbours.png|\n  page 1: 2 barcodes\n    CODE_128 \"ABCDEFGHIJKL\" at CORNERS\n"
         "    CODE_128 \"DEFG\" at CORNERS\n",
         ""},
        {"ADataBarExpandedBesideADataBarAtASlant", {"@databars.png|"}, 0,
         "@databars.png|\n  page 1: 2 barcodes\n    GS1_DATABAR \"09501101530010\" at CORNERS\n"
         "    GS1_DATABAR_EXPANDED \"(01)98898765432106(3202)012345(15)991231\" at CORNERS\n",
         ""},
        {"FileNameWithLineBreakEscaped", {"@new\nline.png|"}, 0,
         "@|new\\nline.png\n  page 1: 1 barcode\n    QR_CODE \"named\" at CORNERS\n", ""},
        {"DashFileAfterDoubleDash", {"--", "@-dash.png|"}, 0,
         "@-dash.png|\n  page 1: 1 barcode\n    QR_CODE \"dash\" at CORNERS\n", ""},
        {"DamagedFile", {"@bad.png|"}, 1, "@bad.png|\n", "@bad.png|: error -10012: "},
        {"NoImageFile", {"@garbage.jpg|"}, 1, "@garbage.jpg|\n", "@garbage.jpg|: error -10006: "},
        {"WholeJpegWithDamagedDataToldDamaged", {"@damaged.jpg|"}, 1, "@damaged.jpg|\n",
         "@damaged.jpg|: error -10012: Failed to read the JPEG image: it is damaged.\n"},
        {"JpegCutShortToldTruncated", {"@cut.jpg|"}, 1, "@cut.jpg|\n",
         "@cut.jpg|: error -10012: Failed to read the JPEG image: it is truncated.\n"},
        {"MissingFile", {"@missing.png|"}, 1, "@missing.png|\n", "@missing.png|: error -10005: "},
        {"PagesCountedFromOneInResultsAndErrors", {"@pages.pdf|"}, 1,
         "@pages.pdf|\n  page 1: 0 barcodes\n  page 3: 0 barcodes\n", "@pages.pdf|: page 2: error -10012: "},
        {"EveryPageOfALongDocument", {"@letter.pdf|"}, 0, "@letter.pdf|\n" + LetterPages(), ""},
        {"PageAskingForMoreThanAPageMayTake", {"@forms.pdf|"}, 1, "@forms.pdf|\n",
         "@forms.pdf|: page 1: error -10012: Failed to read page 1 of the PDF document: drawing it would pass the "
         "2097152 drawing operations that a page may take."},
        {"GoodFilesAroundABadOne", {"@folder/b.png|", "@bad.png|", "@two.png|"}, 1,
         "@folder/b.png|\n  page 1: 1 barcode\n    QR_CODE \"second\" at CORNERS\n@bad.png|\n"
         "@two.png|\n  page 1: 2 barcodes\n    QR_CODE \"upper\" at CORNERS\n    QR_CODE \"lower\" at CORNERS\n",
         "@bad.png|: error -10012: "},
    };
    return cases;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ReadBarcodesCommand : public testing::TestWithParam<Case> {};

TEST_P(ReadBarcodesCommand, PrintsEachBarcodeOnOneLineAndErrorsApart) {
    const Case& c = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(Fill(argument));
    const Outcome run = RunCommand(arguments);

    EXPECT_EQ(run.status, c.status);
    const std::string out = WithoutCorners(run.out);
    const std::string expected = Fill(c.out);
    if (!expected.empty() && expected[0] == '~') {
        EXPECT_NE(out.find(expected.substr(1)), std::string::npos) << out;
    } else {
        EXPECT_EQ(out, expected);
    }
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(Fill(c.err)), std::string::npos) << run.err;
        // One line per error, none on standard output.
        EXPECT_EQ(run.out.find("error"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBarcodesCommand, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The command started with its standard output and error on pipes of ours; its pid, or -1.
pid_t Start(const std::vector<std::string>& arguments, int out, int err) {
    const std::string script = std::getenv("ZEMBRIX_READ_BARCODES");
    std::vector<std::string> words = {"bash", script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int none = ::open("/dev/null", O_RDONLY);
        if (none < 0 || ::dup2(none, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        ::execv("/bin/bash", argv.data());
        ::_exit(127);
    }
    return pid;
}

// Appends what the descriptor has to `text`; false at its end.
bool ReadSome(int descriptor, std::string& text) {
    char buffer[4096];
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
    return count > 0 || (count < 0 && errno == EINTR);
}

// The first file's results must be out before the last file is read. The files between them
// cannot be read, and standard error, a pipe of the least size, fills with their errors: the
// command cannot go on to the last file until the test reads standard error, which it does only
// once it has seen the first file's results. A command that wrote its output only at exit would
// never show them, and the watchdog would end it.
TEST(ReadBarcodesCommandOrder, PrintsEachFilesResultsBeforeItReadsTheNext) {
    std::vector<std::string> arguments = {Files().Path("folder/a.PNG")};
    for (int index = 0; index < 60; ++index) {
        arguments.push_back(Files().Path("missing/" + std::string(100, 'm') + std::to_string(index) + ".png"));
    }
    arguments.push_back(Files().Path("two.png"));
    int out[2];
    int err[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    ASSERT_GE(::fcntl(err[1], F_SETPIPE_SZ, 4096), 0);
    ASSERT_LE(::fcntl(err[1], F_GETPIPE_SZ), 4096);
    const pid_t pid = Start(arguments, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    ASSERT_GT(pid, 0);

    // Standard output alone, until the first file's barcode is there.
    std::string output;
    const std::string firstResult = "CODE_128 \"first\"";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool open = true;
    while (open && output.find(firstResult) == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd ready = {out[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) open = ReadSome(out[0], output);
    }
    const bool seenFirst = output.find(firstResult) != std::string::npos;
    if (!seenFirst) ::kill(pid, SIGKILL);

    // Then both, to their ends.
    std::string errors;
    pollfd both[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    while (both[0].fd >= 0 || both[1].fd >= 0) {
        if (::poll(both, 2, -1) < 0) continue;
        for (pollfd& one : both) {
            if (one.fd >= 0 && one.revents != 0 && !ReadSome(one.fd, one.fd == out[0] ? output : errors)) one.fd = -1;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::cout << output << errors;

    ASSERT_TRUE(seenFirst) << "no result of the first file before the last was read";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(WithoutCorners(output).find(Fill("@two.png|\n  page 1: 2 barcodes\n")), std::string::npos) << output;
    EXPECT_NE(errors.find("m59.png: error -10005: "), std::string::npos) << errors;
}

// A long document's pages are printed as each is read, after the pages of the file before it: its
// first page's lines reach the pipe while the command still reads the pages after it. Interrupted
// then, as Ctrl-C does, the command has printed whole every page it read, and exits as Java does
// on SIGINT. A command that printed a file once it was read would show all its pages at once.
TEST(ReadBarcodesCommandPages, ArePrintedAsEachIsReadAndStayPrintedWhenInterrupted) {
    const struct {
        const char* name;
        int pages;
    } documents[] = {{"letter.pdf", kLetterPages}, {"long.tiff", kLongTiffPages}};
    for (const auto& document : documents) {
        SCOPED_TRACE(document.name);
        int out[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const std::string errPath = Files().Path("interrupted-stderr");
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(err, 0);
        const pid_t pid = Start({Files().Path("three.tiff"), Files().Path(document.name)}, out[1], err);
        ::close(out[1]);
        ::close(err);
        ASSERT_GT(pid, 0);

        // The document's first page, to the end of its barcode's line.
        const std::string before = Fill("@three.tiff|\n") + PagesPrinted(1, 3) + Files().Path(document.name) + "\n";
        const std::string firstPage = before + PagesPrinted(1, 1);
        std::string output;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        bool open = true;
        while (open && WithoutCorners(output).rfind(firstPage, 0) != 0 && std::chrono::steady_clock::now() < until) {
            pollfd ready = {out[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) open = ReadSome(out[0], output);
        }
        int status = 0;
        const bool running = ::waitpid(pid, &status, WNOHANG) == 0;
        ::kill(pid, running ? SIGINT : SIGKILL);
        while (ReadSome(out[0], output)) {
        }
        ::close(out[0]);
        if (running) ::waitpid(pid, &status, 0);
        std::cout << output << WithoutLauncherNote(ReadFile(errPath));

        EXPECT_TRUE(running) << "the command ended before its first page was seen";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
        // Whole pages from the first, in order, and not the whole document.
        const std::string printed = WithoutCorners(output);
        ASSERT_EQ(printed.rfind(firstPage, 0), 0u) << printed;
        int pages = 1;
        while (pages < document.pages && printed.size() > before.size() + PagesPrinted(1, pages).size()) ++pages;
        EXPECT_EQ(printed, before + PagesPrinted(1, pages));
        EXPECT_LT(pages, document.pages) << "every page came out at once";
    }
}

// What the command prints for a file of each name, under the given folder as printed.
std::string NamesOutput(const std::string& folder, const std::vector<std::size_t>& order) {
    std::string out;
    for (std::size_t index : order) {
        out += folder + "/" + Names()[index].printed + "\n  page 1: 1 barcode\n    QR_CODE \"" + NameText(index) +
               "\" at CORNERS\n";
    }
    return out;
}

// The file opened is the one the folder lists or the argument names, whatever bytes its name holds,
// and its name is printed so that no two names print alike: from a folder (in the order of the
// names' bytes), as arguments, and relative to the working folder, from a folder whose name is no
// UTF-8 too.
TEST(ReadBarcodesCommandNames, AreBytesFromAFolderAndAsArguments) {
    std::vector<std::size_t> given(Names().size());
    std::iota(given.begin(), given.end(), 0);
    std::vector<std::size_t> sorted = given;
    std::sort(sorted.begin(), sorted.end(),
              [](std::size_t a, std::size_t b) { return Names()[a].bytes < Names()[b].bytes; });
    std::vector<std::string> paths;
    for (const Name& name : Names()) paths.push_back(Files().Path("names/" + name.bytes));
    const std::string inside = "\n  page 1: 1 barcode\n    QR_CODE \"inside\" at CORNERS\n";
    struct Run {
        const char* what;
        std::vector<std::string> arguments;
        Setting setting;
        std::string out;
    };
    const Run runs[] = {
        {"a folder", {Files().Path("names")}, {}, NamesOutput(Files().Path("names"), sorted)},
        {"arguments", paths, {}, NamesOutput(Files().Path("names"), given)},
        {"relative folders", {"names/", "fold\xe9r", "./fold\xe9r/in\xe9.png"}, {Files().Path(""), "", ""},
         NamesOutput("names", sorted) + "fold\\uDCE9r/in\\uDCE9.png" + inside + "./fold\\uDCE9r/in\\uDCE9.png" + inside},
    };
    for (const Run& run : runs) {
        const Outcome outcome = RunCommand(run.arguments, run.setting);
        EXPECT_EQ(outcome.status, 0) << run.what;
        EXPECT_EQ(WithoutCorners(outcome.out), run.out) << run.what;
        EXPECT_EQ(outcome.err, "") << run.what;
    }
}

// Dim scans stored in 16-bit PNGs read as their twins at 8 bits do: the same barcodes on every page.
TEST(ReadBarcodesCommandDepths, SixteenBitPngsReadAsTheirTwinsAt8Bits) {
    const Outcome sixteen = RunCommand({Files().Path("dim16")});
    const Outcome eight = RunCommand({Files().Path("dim8")});
    EXPECT_EQ(sixteen.status, 0);
    EXPECT_EQ(eight.status, 0);
    const std::string read = std::regex_replace(WithoutCorners(sixteen.out), std::regex("/dim16/"), "/dim8/");
    EXPECT_EQ(read, WithoutCorners(eight.out));
    EXPECT_NE(eight.out.find(" barcode"), std::string::npos);
}

// Output that cannot be written ends the command with an error and a status of its own, at once:
// the file after the one whose output failed is not read.
TEST(ReadBarcodesCommandOutput, AFailedWriteEndsTheCommandAtOnce) {
    const Outcome run = RunCommand({Files().Path("two.png"), Files().Path("bad.png")}, {"", "", "/dev/full"});
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("cannot write to standard output: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("bad.png"), std::string::npos) << run.err;
}

// A reader that goes after the first line ends the command at its next write, not once it has
// read the whole folder. Each file of the folder is damaged, so standard error (a file) counts the
// files read; standard output is a pipe of one page, which a few dozen names fill.
TEST(ReadBarcodesCommandOutput, AClosedPipeEndsTheCommandAtTheNextWrite) {
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_GE(::fcntl(out[1], F_SETPIPE_SZ, 4096), 0);
    const std::string errPath = Files().Path("pipe-stderr");
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(err, 0);
    const pid_t pid = Start({Files().Path("many")}, out[1], err);
    ::close(out[1]);
    ::close(err);
    ASSERT_GT(pid, 0);

    // The first line, a byte at a time, so that the pipe keeps what follows it; then the reader goes.
    std::string first;
    char byte = 0;
    while (first.find('\n') == std::string::npos && ::read(out[0], &byte, 1) == 1) first += byte;
    ::close(out[0]);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string errors = WithoutLauncherNote(ReadFile(errPath));
    std::size_t read = 0;
    for (std::size_t at = errors.find(": error "); at != std::string::npos; at = errors.find(": error ", at + 1)) ++read;
    std::cout << first << errors;

    EXPECT_EQ(first, Files().Path("many") + "/" + std::string(100, 'p') + "1000.png\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << status;
    EXPECT_NE(errors.find("cannot write to standard output: "), std::string::npos) << errors;
    EXPECT_LT(read, static_cast<std::size_t>(kMany / 2)) << "files read after the reader went";
}

// A file that an ordinary user may not read says so, apart from a missing one: named as an
// argument or listed in a folder, by the router (a UTF-8 name) or by the command (another name).
// The command runs as an ordinary user: as root, through setpriv.
TEST(ReadBarcodesCommandAccess, AFileItMayNotReadSaysSo) {
    Setting setting;
    if (::geteuid() == 0) {
        setting.user = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";
        const std::string build = std::getenv("ZEMBRIX_BUILD_DIR");
        const std::string reach = setting.user + "test -r " + Quote(std::getenv("ZEMBRIX_READ_BARCODES")) + " -a -r " +
                                  Quote(build + "/java/zembrix.jar") + " -a -r " +
                                  Quote(build + "/lib/libZembrixBarcodeReaderJni.so");
        if (std::system(reach.c_str()) != 0) GTEST_SKIP() << "no ordinary user can reach the build: " << reach;
    } else {
        const int descriptor = ::open(Files().Path("locked/locked.png").c_str(), O_RDONLY);
        if (descriptor >= 0) {
            ::close(descriptor);
            GTEST_SKIP() << "this user may read a file of mode 000";
        }
    }
    const std::string locked = "@locked/locked.png|";
    const std::string latin = "@locked/locked|\\uDCE9.png";
    const Outcome run = RunCommand({Fill(locked), Files().Path("locked/missing.png"), Files().Path("locked/locked\xe9.png"),
                                    Files().Path("locked/missing\xe9.png"), Files().Path("locked")},
                                   setting);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(WithoutCorners(run.out), Fill(locked + "\n@locked/missing.png|\n" + latin + "\n@locked/missing|\\uDCE9.png\n" +
                                            locked + "\n" + latin + "\n@locked/open.png|\n  page 1: 1 barcode\n"
                                            "    QR_CODE \"open\" at CORNERS\n"));
    const std::string mayNot = locked + ": error -10005: The file may not be read: " + locked + "\n";
    EXPECT_EQ(run.err, Fill(mayNot + "@locked/missing.png|: error -10005: The file is not found: @locked/missing.png|\n" +
                            latin + ": the file may not be read\n@locked/missing|\\uDCE9.png: the file is not found\n" +
                            mayNot + latin + ": the file may not be read\n"));
}

// A run whose wall time and peak memory are read from outside: the command's, through a shell and
// `timeout`, which kills it and what it started once it has run `seconds`. The peak is the largest
// of the processes below the shell, the renderers that the command starts included.
struct Measured {
    Outcome outcome;
    double seconds = 0;
    long peakKib = 0;
};

Measured RunMeasured(const std::vector<std::string>& arguments, int seconds) {
    const std::string script = std::getenv("ZEMBRIX_READ_BARCODES");
    const std::string out = Files().Path("measured-stdout");
    const std::string err = Files().Path("measured-stderr");
    std::string command = "timeout -s KILL " + std::to_string(seconds) + " bash " + Quote(script);
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
    std::string shell = "/bin/sh";
    std::string dashC = "-c";
    char* argv[] = {shell.data(), dashC.data(), command.data(), nullptr};
    Measured run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return run;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKib = usage.ru_maxrss;
    run.outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.outcome.out = ReadFile(out);
    run.outcome.err = WithoutLauncherNote(ReadFile(err));
    std::cout << "$ " << command << "\n" << run.outcome.out.substr(0, 2000) << run.outcome.err.substr(0, 2000)
              << "exit " << run.outcome.status << " after " << run.seconds << " s, peak " << run.peakKib << " KiB\n";
    return run;
}

// The first line where two texts differ, in each; a long output is not shown whole.
std::string FirstDifference(const std::string& read, const std::string& expected) {
    std::istringstream a(read);
    std::istringstream b(expected);
    std::string one;
    std::string other;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, one));
        const bool moreExpected = static_cast<bool>(std::getline(b, other));
        if (!more && !moreExpected) return "the same";
        if (more != moreExpected || one != other) {
            return "line " + std::to_string(line) + " reads \"" + (more ? one : "(none)") + "\", expected \"" +
                   (moreExpected ? other : "(none)") + "\"";
        }
    }
}

// `text` as a pattern that matches it alone.
std::string Literal(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// PDF pages through the command: a page that is not whole is an error of its own, told for that
// page, and the whole pages around it are read; a document is read as the pages its tree names, at
// most 10000 of them, and one more line tells of those past them. The caps catch runaways only.
TEST(ReadBarcodesCommandPdf, EachPageThatIsNotWholeIsAnErrorAndTheTreesPagesAreRead) {
    constexpr long kPeakKib = 2048 * 1024;
    const auto failed = [](const std::string& file, int page) {
        return Literal(Fill(file) + ": page " + std::to_string(page) + ": error -10012: Failed to read page " +
                       std::to_string(page) + " of the PDF document: ");
    };
    std::string fanning = "@fanning.pdf|\n";
    for (int page = 1; page <= 10000; ++page) fanning += "  page " + std::to_string(page) + ": 0 barcodes\n";
    const struct {
        const char* name;
        std::string file;
        int seconds;
        int status;
        std::string out;
        // Standard error, as a pattern.
        std::string err;
    } runs[] = {
        {"a document cut inside its second page's image", "@cut.pdf|", 60, 1,
         "@cut.pdf|\n  page 1: 1 barcode\n    CODE_128 \"page 1\" at CORNERS\n",
         failed("@cut.pdf|", 2) + R"(the page is damaged\b[^\n]*\n)" + failed("@cut.pdf|", 3) +
             Literal("the page is missing from the document.\n")},
        {"one page, its tree counting 2147483647", "@counted.pdf|", 30, 0,
         "@counted.pdf|\n  page 1: 1 barcode\n    CODE_128 \"page 1\" at CORNERS\n", ""},
        {"16384 pages of a tree naming each node twice", "@fanning.pdf|", 90, 1, fanning,
         failed("@fanning.pdf|", 10001) +
             Literal("the document holds more than the 10000 pages that one document may; the pages past them are "
                     "not read.\n")},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const Measured measured = RunMeasured({Fill(run.file)}, run.seconds);
        EXPECT_EQ(measured.outcome.status, run.status);
        const std::string out = WithoutCorners(measured.outcome.out);
        EXPECT_TRUE(out == Fill(run.out)) << FirstDifference(out, Fill(run.out));
        EXPECT_TRUE(std::regex_match(measured.outcome.err, std::regex(run.err)))
            << measured.outcome.err.substr(0, 2000);
        EXPECT_LE(measured.peakKib, kPeakKib);
    }
}

} // namespace
