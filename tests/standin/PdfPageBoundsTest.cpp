// PDF pages of one drawing operation that does the work of millions (glyphs by the hundred
// thousand, Type 3 glyphs of thousands of fills, shadings of endless functions and meshes, JPEGs of
// thousands of scans): each must end as an error naming a bound, or at a stop or close asked for,
// within a cap of time, of the memory the renderer took (measured from outside, after the page) and
// of the growth of the caller's own. Each case runs in a child of its own, killed past its cap.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "IsolatedRuns.h"
#include "PdfRoads.h"
#include "PdfText.h"
#include "TempDir.h"

namespace {

// --- pages ---

// Helvetica whose A is 667 thousandths of its size wide, as its metrics say: glyphs moved back by
// that overlap.
const std::string kHelvetica =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 65 /Widths [667] >>";

// One TJ of `glyphs` A's at `size` points, each moved back by its width.
std::string KernedBackGlyphs(int glyphs, int size) {
    std::string shown;
    shown.reserve(static_cast<std::size_t>(glyphs) * 8);
    for (int glyph = 0; glyph < glyphs; ++glyph) shown += "(A) 667 ";
    return OnePagePdf(612, 792, "BT /F " + std::to_string(size) + " Tf 60 200 Td [" + shown + "] TJ ET",
                      "/Font << /F 5 0 R >>", {kHelvetica});
}

// One Tj of `glyphs` A's at `size` points, the character spacing taking back each one's width.
std::string SpacedBackGlyphs(int glyphs, int size) {
    char spacing[32];
    std::snprintf(spacing, sizeof spacing, "%.4f", -0.667 * size);
    return OnePagePdf(612, 792,
                      "BT /F " + std::to_string(size) + " Tf " + spacing + " Tc 60 200 Td (" +
                          std::string(static_cast<std::size_t>(glyphs), 'A') + ") Tj ET",
                      "/Font << /F 5 0 R >>", {kHelvetica});
}

// A Type 3 font (object 5) whose A (object 6) is `procedure`, of no width, with `resources`;
// shown `glyphs` times at `size` points in one Tj. `extra` are the objects from 7.
std::string Type3Glyphs(int glyphs, int size, const std::string& procedure, const std::string& resources = "",
                        const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /g 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /g] >> /FirstChar 65 "
        "/LastChar 65 /Widths [0] /Resources << " +
            resources + " >> >>",
        PdfStream("", procedure)};
    objects.insert(objects.end(), extra.begin(), extra.end());
    return OnePagePdf(612, 792,
                      "BT /T " + std::to_string(size) + " Tf 0 0 Td (" + std::string(static_cast<std::size_t>(glyphs), 'A') +
                          ") Tj ET",
                      "/Font << /T 5 0 R >>", objects);
}

// An uncoloured glyph of `fills` fills over its whole box.
std::string FillingGlyph(int fills) {
    std::string procedure = "0 0 0 0 1000 1000 d1\n";
    for (int fill = 0; fill < fills; ++fill) procedure += "0 0 1000 1000 re f\n";
    return procedure;
}

// A baseline JPEG of 16 by 16 gray pixels whose frame claims `side` by `side`.
std::string JpegClaimingSide(int side) {
    Bytes jpeg = JpegOf(
        16, 16, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [](int y, Bytes& row) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = (x + y) % 2 != 0 ? 255 : 0;
        });
    for (std::size_t at = 2; at + 8 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF || jpeg[at + 1] != 0xC0) continue;
        for (std::size_t sideAt : {at + 5, at + 7}) {
            jpeg[sideAt] = static_cast<unsigned char>(side >> 8);
            jpeg[sideAt + 1] = static_cast<unsigned char>(side);
        }
        break;
    }
    return AsText(jpeg);
}

// A coloured Type 3 glyph that draws a JPEG image whose dictionary and frame claim `side` a side.
std::string GlyphOfClaimingImage(int side) {
    const std::string sides = std::to_string(side);
    return Type3Glyphs(1, 700, "1000 0 d0\nq 1000 0 0 1000 0 0 cm /Im Do Q", "/XObject << /Im 7 0 R >>",
                       {PdfStream("/Type /XObject /Subtype /Image /Width " + sides + " /Height " + sides +
                                      " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                                  JpegClaimingSide(side))});
}

// A function-based shading over the page whose PostScript function runs `operators` operators for
// each colour it gives.
std::string PostScriptShading(int operators) {
    std::string program = "{ ";
    program.reserve(static_cast<std::size_t>(operators) * 3 + 32);
    for (int op = 0; op + 5 < operators; op += 2) program += "1 pop ";
    program += "pop pop 0.5 0.5 0.5 }";
    return OnePagePdf(612, 792, "/S sh", "/Shading << /S 5 0 R >>",
                      {"<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [612 0 0 792 0 0] "
                       "/Function 6 0 R >>",
                       PdfStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", program)});
}

// A Coons patch mesh of `patches` patches, each over the whole page.
std::string PatchMesh(int patches) {
    std::string data;
    const auto coordinate = [&data](double unit) {
        const auto value = static_cast<unsigned>(unit * 65535);
        data += static_cast<char>(value >> 8);
        data += static_cast<char>(value & 0xFF);
    };
    // Around the boundary: up the left side, along the top, down the right, back along the bottom.
    const double around[12][2] = {{0, 0},         {0, 1.0 / 3}, {0, 2.0 / 3}, {0, 1},         {1.0 / 3, 1}, {2.0 / 3, 1},
                                  {1, 1},         {1, 2.0 / 3}, {1, 1.0 / 3}, {1, 0},         {2.0 / 3, 0}, {1.0 / 3, 0}};
    for (int patch = 0; patch < patches; ++patch) {
        data += '\0';
        for (const auto& point : around) {
            coordinate(point[0]);
            coordinate(point[1]);
        }
        for (int corner = 0; corner < 4; ++corner) {
            data += static_cast<char>((patch * 37 + corner * 60) & 0xFF);
            data += static_cast<char>((patch * 11 + corner * 90) & 0xFF);
            data += static_cast<char>((patch * 5 + corner * 30) & 0xFF);
        }
    }
    return OnePagePdf(612, 792, "/S sh", "/Shading << /S 5 0 R >>",
                      {PdfStream("/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
                                 "/BitsPerFlag 8 /Decode [0 612 0 792 0 1 0 1 0 1]",
                                 data)});
}

// A Letter page covered by a gray progressive JPEG of `side` a side in `scans` scans.
std::string PageOfScans(int side, int scans) {
    const std::string sides = std::to_string(side);
    return OnePagePdf(612, 792, "q 612 0 0 792 0 0 cm /I Do Q", "/XObject << /I 5 0 R >>",
                      {PdfStream("/Type /XObject /Subtype /Image /Width " + sides + " /Height " + sides +
                                     " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                                 AsText(JpegOfScans(side, side, 1, scans)))});
}

// A document of `megabytes` whose cross-reference table points nowhere: a page showing a Code 128,
// then a stream of filler that nothing names.
std::string RepairedDocument(int megabytes) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    for (std::string& object : CodePageObjects(3, 2, "repaired")) objects.push_back(std::move(object));
    std::string filler(static_cast<std::size_t>(megabytes) << 20, 'x');
    for (std::size_t at = 0; at < filler.size(); at += 80) filler[at] = '\n';
    objects.push_back(PdfStream("", filler));
    std::string pdf = PdfText(objects);
    // Every offset of the table is off by seven, and the table itself is not where it is said to be.
    const std::size_t table = pdf.rfind("xref\n");
    for (std::size_t at = pdf.find(" 00000 n", table); at != std::string::npos; at = pdf.find(" 00000 n", at + 1)) {
        pdf[at - 1] = static_cast<char>('0' + (pdf[at - 1] - '0' + 7) % 10);
    }
    const std::size_t start = pdf.rfind("startxref\n") + 10;
    pdf.replace(start, pdf.find('\n', start) - start, std::to_string(table + 3));
    return pdf;
}

// A Letter page of a gray JPEG of 512 a side, damaged by `damage`.
std::string PageOfDamagedJpeg(const std::function<void(Bytes&)>& damage) {
    Bytes jpeg = JpegOf(
        512, 512, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [](int y, Bytes& row) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>((x * 3) ^ (y * 5));
        });
    damage(jpeg);
    return OnePagePdf(612, 792, "q 612 0 0 612 0 90 cm /I Do Q", "/XObject << /I 5 0 R >>",
                      {PdfStream("/Type /XObject /Subtype /Image /Width 512 /Height 512 /ColorSpace /DeviceGray "
                                 "/BitsPerComponent 8 /Filter /DCTDecode",
                                 AsText(jpeg))});
}

// --- the table ---

// How a case must end.
enum class Ending {
    Bound,            // an error naming a bound
    BoundOrDamaged,   // that, or the page damaged: the data it claims ends early
    Stopped,          // cut short by the stop asked for
    Closed,           // the close returned, and every call with it
    Read,             // the page read
    DamagedSilently,  // the page damaged, and nothing on the standard error
    Silently,         // nothing on the standard error, however the page ends
};

struct BoundCase {
    std::string name;
    // Writes what it needs into the directory and runs.
    std::function<void(const TempDir&, Ran&)> run;
    Ending ending;
    double capSeconds;
    // The stop or close is asked this long after the page starts; what follows must take no more.
    double afterStopSeconds = 0;
    double maxRendererMiB = 1536;
    double maxGrowthMiB = 256;
    // The 20 seconds of processor time a page may take, and what reading it takes besides.
    double maxProcessorSeconds = 35;
};

const char* const kBounds[] = {"drawing operations that a page may take", "pixels that a page may paint",
                               "pixels that a page may decode", "bytes that the page may take",
                               "seconds of processor time that a page may take"};

bool NamesABound(const std::string& message) {
    for (const char* bound : kBounds) {
        if (message.find(bound) != std::string::npos) return true;
    }
    return false;
}

using Road = std::function<void(const TempDir&, const std::string& pdf, Ran&)>;

const Road kCaptureBytes = [](const TempDir&, const std::string& pdf, Ran& ran) { CaptureBytesRoad(AsBytes(pdf), ran); };
const Road kCaptureFile = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    CaptureFileRoad(dir.Write("page.pdf", AsBytes(pdf)), ran);
};
const Road kEveryPage = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    CaptureMultiPagesRoad(dir.Write("page.pdf", AsBytes(pdf)), ran);
};
const Road kDocument = [](const TempDir&, const std::string& pdf, Ran& ran) { DocumentRoad(AsBytes(pdf), ran); };
const Road kFileFetcher = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    FileFetcherRoad(dir.Write("page.pdf", AsBytes(pdf)), ran, true);
};
const Road kRouterOverDirectory = [](const TempDir& dir, const std::string& pdf, Ran& ran) {
    dir.Write("page.pdf", AsBytes(pdf));
    RouterOverDirectoryRoad(dir.path, "page.pdf", ran);
};

std::function<void(const TempDir&, Ran&)> Along(Road road, std::function<std::string()> make) {
    return [road, make](const TempDir& dir, Ran& ran) { road(dir, make(), ran); };
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A router reading a file fetcher of the page; `after` seconds in, the fetcher closes as Java closes
// it: taken from the router, the router stopped, the fetcher deleted.
std::function<void(const TempDir&, Ran&)> FileFetcherClosed(std::function<std::string()> make, double after) {
    return [make, after](const TempDir& dir, Ran& ran) {
        const std::string path = dir.Write("page.pdf", AsBytes(make()));
        auto fetcher = std::make_unique<zembrix::utility::CFileFetcher>();
        fetcher->SetFile(path.c_str());
        COrvantaRouter router;
        Patient(router);
        router.SetInput(fetcher.get());
        router.StartCapturing("", false);
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        const auto start = std::chrono::steady_clock::now();
        router.SetInput(nullptr);
        router.StopCapturing(false, true);
        fetcher.reset();
        ran.seconds = Since(start);
        ran.results.push_back({0, "closed", ""});
    };
}

// A directory fetcher fetching the page on its own thread; `after` seconds in, it stops and goes.
std::function<void(const TempDir&, Ran&)> DirectoryFetcherClosed(std::function<std::string()> make, double after) {
    return [make, after](const TempDir& dir, Ran& ran) {
        dir.Write("page.pdf", AsBytes(make()));
        auto fetcher = std::make_unique<zembrix::utility::CDirectoryFetcher>();
        fetcher->SetDirectory(dir.path.c_str(), "page.pdf");
        fetcher->StartFetching();
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        const auto start = std::chrono::steady_clock::now();
        fetcher->StopFetching();
        fetcher.reset();
        ran.seconds = Since(start);
        ran.results.push_back({0, "closed", ""});
    };
}

// A file fetcher reading the page on a thread; `after` seconds in, a file of one white pixel is set
// instead, and the thread's GetImage returns.
std::function<void(const TempDir&, Ran&)> FileFetcherSetAnew(std::function<std::string()> make, double after) {
    return [make, after](const TempDir& dir, Ran& ran) {
        const std::string path = dir.Write("page.pdf", AsBytes(make()));
        zembrix::utility::CFileFetcher fetcher;
        fetcher.SetFile(path.c_str());
        std::thread reader([&fetcher] { delete fetcher.GetImage(); });
        std::this_thread::sleep_for(std::chrono::duration<double>(after));
        unsigned char white = 255;
        const CImageData blank(1, &white, nullptr, 1, 1, 1, zembrix::basic_structures::IPF_GRAYSCALED);
        const auto start = std::chrono::steady_clock::now();
        fetcher.SetFile(&blank);
        reader.join();
        ran.seconds = Since(start);
        ran.results.push_back({0, "closed", ""});
    };
}

std::vector<BoundCase> BoundCases() {
    std::vector<BoundCase> cases;
    // Bounded by the processor time at worst: its 20 seconds, on a loaded machine.
    const double slow = 75;
    const struct {
        int glyphs;
        int size;
        bool kerned;
        Road road;
        const char* along;
    } texts[] = {
        {20000, 700, true, kCaptureBytes, "captured from memory"},
        {60000, 300, true, kDocument, "read by the codec's document"},
        {200000, 700, false, kEveryPage, "every page captured"},
        {200000, 100, false, kFileFetcher, "through the file fetcher"},
    };
    for (const auto& text : texts) {
        const int glyphs = text.glyphs;
        const int size = text.size;
        const bool kerned = text.kerned;
        cases.push_back({"one " + std::string(kerned ? "TJ" : "Tj") + " of " + std::to_string(glyphs) +
                             " overlapping Helvetica glyphs at " + std::to_string(size) + " pt, " + text.along,
                         Along(text.road, [=] { return kerned ? KernedBackGlyphs(glyphs, size) : SpacedBackGlyphs(glyphs, size); }),
                         Ending::Bound, slow});
    }
    const struct {
        int glyphs;
        int fills;
        Road road;
        const char* along;
    } type3[] = {
        {1000, 10000, kCaptureBytes, "captured from memory"},
        {100, 100000, kRouterOverDirectory, "through a router over the directory fetcher"},
        {20000, 1000, kDocument, "read by the codec's document"},
    };
    for (const auto& glyphs : type3) {
        const int count = glyphs.glyphs;
        const int fills = glyphs.fills;
        cases.push_back({std::to_string(count) + " uncoloured Type 3 glyphs of " + std::to_string(fills) +
                             " fills each at 700 pt, " + glyphs.along,
                         Along(glyphs.road, [=] { return Type3Glyphs(count, 700, FillingGlyph(fills)); }), Ending::Bound,
                         slow});
    }
    for (int side : {65500, 40000}) {
        cases.push_back({"a Type 3 glyph drawing a JPEG claiming " + std::to_string(side) + " pixels a side",
                         Along(side == 65500 ? kCaptureBytes : kCaptureFile, [side] { return GlyphOfClaimingImage(side); }),
                         Ending::BoundOrDamaged, slow});
    }
    for (int operators : {4000000, 8000000}) {
        cases.push_back({"a function-based shading of a PostScript function of " + std::to_string(operators) +
                             " operators",
                         Along(operators == 4000000 ? kCaptureBytes : kDocument, [operators] { return PostScriptShading(operators); }),
                         Ending::Bound, slow});
    }
    // Stops end the page within about a second, whatever it draws.
    for (int patches : {2000, 20000}) {
        cases.push_back({"a mesh of " + std::to_string(patches) + " Coons patches over the page, stopped after 1 s",
                         [patches](const TempDir&, Ran& ran) { DocumentRoad(AsBytes(PatchMesh(patches)), ran, 1.0); },
                         Ending::Stopped, 30, 2});
    }
    for (const auto& [side, scans] : {std::pair<int, int>{4096, 5000}, {2048, 50000}, {1024, 200000}}) {
        cases.push_back({"a progressive JPEG of " + std::to_string(side) + " pixels a side in " + std::to_string(scans) +
                             " scans, stopped after 1 s",
                         [side = side, scans = scans](const TempDir&, Ran& ran) {
                             DocumentRoad(AsBytes(PageOfScans(side, scans)), ran, 1.0);
                         },
                         Ending::Stopped, 30, 2});
    }
    cases.push_back({"a progressive JPEG of 4096 pixels a side in 5000 scans, captured from memory",
                     Along(kCaptureBytes, [] { return PageOfScans(4096, 5000); }), Ending::Bound, slow});
    // Closing a fetcher, or setting it another file, while it reads such a page returns within
    // seconds.
    const auto mesh = [] { return PatchMesh(20000); };
    cases.push_back({"a file fetcher closed while a router reads a mesh of 20000 patches", FileFetcherClosed(mesh, 1),
                     Ending::Closed, 30, 3});
    cases.push_back({"a directory fetcher closed while it reads a mesh of 20000 patches",
                     DirectoryFetcherClosed(mesh, 1), Ending::Closed, 30, 3});
    cases.push_back({"a file fetcher set another file while it reads a mesh of 20000 patches",
                     FileFetcherSetAnew(mesh, 1), Ending::Closed, 30, 3});
    const auto scans = [] { return PageOfScans(4096, 5000); };
    cases.push_back({"a file fetcher closed while a router reads a JPEG of 5000 scans", FileFetcherClosed(scans, 1),
                     Ending::Closed, 30, 3});
    // A document whose table must be rebuilt from its objects is read, however long. The test holds
    // its text and its bytes, the SDK a copy to read: a few times its size.
    for (int megabytes : {1, 30, 115}) {
        cases.push_back({"a document of " + std::to_string(megabytes) + " MB whose cross-reference table is repaired",
                         Along(megabytes == 30 ? kFileFetcher : kEveryPage, [megabytes] { return RepairedDocument(megabytes); }),
                         Ending::Read, 60, 0, 1536, 128 + 6.0 * megabytes});
    }
    // libjpeg's complaints about a damaged image stay off the standard error; an image whose data
    // ends early, or that libjpeg finds corrupt, leaves its page damaged. Bytes past the last
    // block that no decoder reads leave it whole.
    const struct {
        const char* name;
        std::function<void(Bytes&)> damage;
        Ending ending;
    } damages[] = {
        {"cut at 40 %", [](Bytes& jpeg) { jpeg.resize(jpeg.size() * 2 / 5); }, Ending::DamagedSilently},
        {"cut at 90 %", [](Bytes& jpeg) { jpeg.resize(jpeg.size() * 9 / 10); }, Ending::DamagedSilently},
        {"with a restart marker in its data",
         [](Bytes& jpeg) {
             jpeg[jpeg.size() / 2] = 0xFF;
             jpeg[jpeg.size() / 2 + 1] = 0xD3;
         },
         Ending::DamagedSilently},
        {"with 100 stray bytes before its end marker",
         [](Bytes& jpeg) { jpeg.insert(jpeg.end() - 2, 100, static_cast<unsigned char>(0x5A)); }, Ending::Silently},
    };
    for (const auto& damaged : damages) {
        const auto damage = damaged.damage;
        cases.push_back({std::string("a page of a JPEG ") + damaged.name,
                         Along(kCaptureBytes, [damage] { return PageOfDamagedJpeg(damage); }), damaged.ending, 60});
    }
    return cases;
}

std::vector<IsolatedRun> BoundRuns() {
    std::vector<IsolatedRun> runs;
    for (const BoundCase& c : BoundCases()) {
        runs.push_back({c.name, c.run, c.capSeconds * (c.afterStopSeconds > 0 ? kIsolatedTimeScale : 1), true});
    }
    return runs;
}

const IsolatedTableRegistration kBoundRuns("PdfPageBounds", &BoundRuns);

// The slowest cases, each bounded by its processor time, run beside each other: each renderer is a
// process of its own.
TEST(PdfPageBounds, EachPageEndsAtABoundOrAStopWithinItsCaps) {
    const std::vector<BoundCase> cases = BoundCases();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Ran> answers = RunIsolated("PdfPageBounds", 6);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const BoundCase& c = cases[index];
        const Ran& ran = answers[index];
        SCOPED_TRACE(c.name);
        const std::string last = ran.results.empty() ? "" : ran.results.back().message;
        std::printf("%-100s %6.1f s %6.1f s processor %7.1f MiB renderer %7.1f MiB own: %s%s\n", c.name.c_str(),
                    ran.seconds, ran.cpuSeconds, ran.childrenMiB, ran.growthMiB, ran.death.c_str(),
                    last.substr(0, 120).c_str());
        if (ran.ended) {
            ADD_FAILURE() << ran.death;
            continue;
        }
        // Neither MuPDF's complaints nor libjpeg's reach the standard error, whatever the page.
        EXPECT_EQ(ran.stderrText, "");
        EXPECT_LE(ran.childrenMiB, c.maxRendererMiB);
        EXPECT_LE(ran.growthMiB, c.maxGrowthMiB);
        EXPECT_LE(ran.cpuSeconds, c.maxProcessorSeconds);
        if (c.afterStopSeconds > 0) {
            EXPECT_LE(ran.seconds, c.afterStopSeconds * kIsolatedTimeScale);
        }
        if (ran.results.empty()) {
            ADD_FAILURE() << "no result";
            continue;
        }
        const RunResult& result = ran.results.back();
        switch (c.ending) {
        case Ending::Bound:
            EXPECT_EQ(result.code, EC_IMAGE_READ_FAILED) << result.message;
            EXPECT_TRUE(NamesABound(result.message)) << result.message;
            // A directory fetcher's reports begin with the file's path.
            EXPECT_NE(result.message.find("Failed to read page 1 of the PDF document: "), std::string::npos)
                << result.message;
            break;
        case Ending::BoundOrDamaged:
            EXPECT_EQ(result.code, EC_IMAGE_READ_FAILED) << result.message;
            EXPECT_TRUE(NamesABound(result.message) || result.message.find("the page is damaged") != std::string::npos)
                << result.message;
            break;
        case Ending::Stopped:
            EXPECT_EQ(result.message.rfind("cut short", 0), 0u) << result.message;
            break;
        case Ending::Closed: break;
        case Ending::Read:
            EXPECT_EQ(result.code, 0) << result.message;
            EXPECT_EQ(result.barcodes, "repaired");
            EXPECT_EQ(ran.results.size(), 1u);
            break;
        case Ending::Silently: break;
        case Ending::DamagedSilently:
            EXPECT_EQ(result.code, EC_IMAGE_READ_FAILED) << result.message;
            EXPECT_NE(result.message.find("Failed to read page 1 of the PDF document: the page is damaged"),
                      std::string::npos)
                << result.message;
            break;
        }
    }
    std::printf("all cases: %.1f s\n", Since(start));
}

} // namespace
