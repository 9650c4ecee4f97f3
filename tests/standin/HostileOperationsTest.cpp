// Hostile inputs to every kind of operation of the stand-in SDK, made at test time: settings text,
// many-page documents through the fetchers, image-processing and drawing parameters, and pages of
// the most pixels through captures and routers. Each must answer as it should, within a bound of the
// memory it takes (the growth of the resident high-water mark) and of its time. The bounds are caps
// that catch a runaway, not measures of speed.
#include <gtest/gtest.h>

#include <openjpeg.h>
#include <zlib.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "PdfText.h"
#include "TempDir.h"
#include "ZembrixOrvantaRouter.h"
#include "ZembrixOrvantaRouterResult.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixUtility.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::basic_structures::CImageSourceAdapter;
using zembrix::basic_structures::CLineSegment;
using zembrix::basic_structures::ImagePixelFormat;
using zembrix::basic_structures::ZBPoint_;
using zembrix::pul::CCapturedResult;
using zembrix::pul::CCapturedResultArray;
using zembrix::pul::CCapturedResultReceiver;
using zembrix::pul::CIntermediateResultReceiver;
using zembrix::pul::COrvantaRouter;
using zembrix::utility::CDirectoryFetcher;
using zembrix::utility::CFileFetcher;
using zembrix::utility::CImageDrawer;
using zembrix::utility::CImageProcessor;

// What an operation answered: its code and what it says or made.
struct Answer {
    int code = 0;
    std::string text;
};

using Operation = std::function<Answer()>;

struct HostileCase {
    std::string name;
    // Makes the input, which is not measured, and answers the operation that is.
    std::function<Operation(const TempDir&)> prepare;
    int code;
    std::string inText;
    double maxGrowthMiB;
    double maxSeconds;
};

// --- settings ---

Answer InitSettings(const std::string& text) {
    COrvantaRouter router;
    char message[1024] = {};
    const int code = router.InitSettings(text.c_str(), message, sizeof message);
    return {code, message};
}

Answer InitSettingsFromFile(const std::string& path) {
    COrvantaRouter router;
    char message[1024] = {};
    const int code = router.InitSettingsFromFile(path.c_str(), message, sizeof message);
    return {code, message};
}

// Settings text whose value at `where` (a placeholder "@") nests `depth` arrays.
std::string Nested(const std::string& where, int depth) {
    const std::size_t at = where.find('@');
    return where.substr(0, at) + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + where.substr(at + 1);
}

// Settings text whose object at `where` (a placeholder "@") holds `count` keys made by `key`.
std::string Wide(const std::string& where, int count, const std::function<std::string(int)>& key) {
    std::string members;
    for (int index = 0; index < count; ++index) {
        if (index > 0) members += ", ";
        members += "\"" + key(index) + "\": 1";
    }
    const std::size_t at = where.find('@');
    return where.substr(0, at) + members + where.substr(at + 1);
}

// A router holding `count` templates that set nothing, whose text with every parameter would be
// far longer than settings may be, asked for that text, or to write it to a file.
std::function<Operation(const TempDir&)> WrittenInFull(int count, bool toFile) {
    return [count, toFile](const TempDir& dir) -> Operation {
        std::string text = "{\"Templates\": [";
        for (int index = 0; index < count; ++index) {
            text += std::string(index > 0 ? ", " : "") + "{\"Name\": \"T" + std::to_string(index) + "\"}";
        }
        auto router = std::make_shared<COrvantaRouter>();
        EXPECT_EQ(router->InitSettings((text + "]}").c_str()), 0);
        const std::string path = dir.File("settings.json");
        return [router, toFile, path] {
            int code = 0;
            if (toFile) {
                code = router->OutputSettingsToFile(nullptr, path.c_str(), true);
                return Answer{code, std::ifstream(path).good() ? "written" : "not written"};
            }
            char* written = router->OutputSettings(nullptr, true, &code);
            COrvantaRouter::FreeString(written);
            return Answer{code, written != nullptr ? "text" : "no text"};
        };
    };
}

// --- documents ---

std::string ManyPagePdf(int pages) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int page = 0; page < pages; ++page) kids += std::to_string(3 + page) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int page = 0; page < pages; ++page) objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 8 8] >>");
    return PdfText(objects);
}

// Takes every image of a source until it has none and fetches none: their number and the first
// failure that its error listener heard, as the answer.
class ErrorsHeard : public zembrix::basic_structures::CImageSourceErrorListener {
public:
    void OnErrorReceived(int code, const char* message) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (first.code == 0) first = {code, message};
    }
    Answer First() {
        std::lock_guard<std::mutex> lock(mutex);
        return first;
    }

private:
    std::mutex mutex;
    Answer first;
};

Answer Drain(CImageSourceAdapter& source, ErrorsHeard& errors) {
    int images = 0;
    for (;;) {
        std::unique_ptr<CImageData> image(source.GetImage());
        if (image != nullptr) {
            ++images;
            continue;
        }
        if (!source.HasNextImageToFetch()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Answer failure = errors.First();
    return failure.code != 0 ? failure : Answer{0, std::to_string(images) + " images"};
}

Operation ThroughFileFetcher(std::string path) {
    return [path] {
        CFileFetcher fetcher;
        ErrorsHeard errors;
        fetcher.SetErrorListener(&errors);
        if (const int code = fetcher.SetFile(path.c_str())) return Answer{code, "SetFile"};
        return Drain(fetcher, errors);
    };
}

Operation ThroughDirectoryFetcher(std::string directory, std::string filter) {
    return [directory, filter] {
        CDirectoryFetcher fetcher;
        ErrorsHeard errors;
        fetcher.SetErrorListener(&errors);
        if (const int code = fetcher.SetDirectory(directory.c_str(), filter.c_str())) return Answer{code, "SetDirectory"};
        fetcher.StartFetching();
        const Answer answer = Drain(fetcher, errors);
        fetcher.StopFetching();
        return answer;
    };
}

// --- images ---

std::unique_ptr<CImageData> Image(int width, int height, ImagePixelFormat format, int channels,
                                  const std::vector<unsigned char>& pixel) {
    const std::size_t length = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
    auto* bytes = new unsigned char[length];
    for (std::size_t i = 0; i < length; ++i) bytes[i] = pixel[i % pixel.size()];
    return std::make_unique<CImageData>(length, bytes, [](const unsigned char* held) { delete[] held; }, width,
                                        height, width * channels, format);
}

std::unique_ptr<CImageData> Gray(int width, int height, unsigned char value) {
    return Image(width, height, zembrix::basic_structures::IPF_GRAYSCALED, 1, {value});
}

// The sizes of an image an operation made, and how many of its pixels have a first byte other than
// `background`; or null.
Answer Made(CImageData* made, unsigned char background) {
    std::unique_ptr<CImageData> image(made);
    if (image == nullptr) return {EC_UNKNOWN, "no image"};
    const int channels = image->GetImagePixelFormat() == zembrix::basic_structures::IPF_RGB_888 ? 3 : 1;
    long other = 0;
    for (int y = 0; y < image->GetHeight(); ++y) {
        const unsigned char* row = image->GetBytes() + static_cast<std::size_t>(y) * image->GetStride();
        for (int x = 0; x < image->GetWidth(); ++x) other += row[x * channels] != background;
    }
    return {0, std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()) + ", " +
                   std::to_string(other) + " not " + std::to_string(background)};
}

Operation LocalBinary(int width, int height, int blockSize, int compensation) {
    return [=] {
        const auto image = Gray(width, height, 100);
        // A binary image: a set bit, white, where a plain image stands above its mean less the
        // compensation; read through its unpacked first byte.
        std::unique_ptr<CImageData> binary(CImageProcessor().ConvertToBinaryLocal(image.get(), blockSize, compensation));
        if (binary == nullptr) return Answer{EC_PARAMETER_VALUE_INVALID, "refused"};
        long white = 0;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = binary->GetBytes() + static_cast<std::size_t>(y) * binary->GetStride();
            for (int x = 0; x < width; ++x) white += (row[x / 8] >> (7 - x % 8)) & 1;
        }
        return Answer{0, std::to_string(white) + " white"};
    };
}

Operation GrayOf(std::vector<unsigned char> rgb, float r, float g, float b) {
    return [=] {
        const auto image = Image(static_cast<int>(rgb.size() / 3), 1, zembrix::basic_structures::IPF_RGB_888, 3, rgb);
        std::unique_ptr<CImageData> gray(CImageProcessor().ConvertToGray(image.get(), r, g, b));
        if (gray == nullptr) return Answer{EC_UNKNOWN, "no image"};
        std::string values;
        for (int x = 0; x < gray->GetWidth(); ++x) values += (x > 0 ? " " : "") + std::to_string(gray->GetBytes()[x]);
        return Answer{0, values};
    };
}

Operation Line(int width, int height, ZBPoint_<int> start, ZBPoint_<int> end, int thickness) {
    return [=] {
        const auto image = Gray(width, height, 255);
        CLineSegment line(start, end);
        // Drawn black on white: the pixels whose first byte is not 255 are the line's.
        return Made(CImageDrawer().DrawOnImage(image.get(), &line, 1, static_cast<int>(0xFF000000u), thickness), 255);
    };
}

// Writes a gray image of the sizes in the format, and reads it back: the sizes read, or the code of
// the refusal.
Operation WriteAndRead(int width, int height, zembrix::utility::ImageFileFormat format) {
    return [=] {
        const auto image = Gray(width, height, 0x40);
        const zembrix::utility::CImageIO io;
        unsigned char* bytes = nullptr;
        int length = 0;
        const int code = io.SaveToMemory(image.get(), format, &bytes, &length);
        if (code != 0) return Answer{code, "refused"};
        int read = 0;
        std::unique_ptr<CImageData> back(io.ReadFromMemory(bytes, length, &read));
        zembrix::basic_structures::CCoreModule::FreeBytes(bytes);
        if (read != 0) return Answer{read, "not read back"};
        return Answer{0, std::to_string(back->GetWidth()) + "x" + std::to_string(back->GetHeight()) + " read back"};
    };
}

// --- routers ---

Answer Outcome(const CCapturedResult* result) {
    return {result->GetErrorCode(), result->GetErrorString()};
}

Operation Capture(Bytes bytes, bool observed) {
    return [bytes, observed] {
        COrvantaRouter router;
        Patient(router);
        CIntermediateResultReceiver observer;
        observer.GetObservationParameters()->AddObservedTask("task-Default");
        if (observed) router.GetIntermediateResultManager()->AddResultReceiver(&observer);
        CCapturedResult* result = router.Capture(bytes.data(), static_cast<int>(bytes.size()));
        const Answer answer = Outcome(result);
        result->Release();
        if (observed) router.GetIntermediateResultManager()->RemoveResultReceiver(&observer);
        return answer;
    };
}

// Every page with the original images kept: the outcome of the last page, and how many were read.
Operation CaptureKeepingPages(Bytes bytes) {
    return [bytes] {
        COrvantaRouter router;
        Patient(router, true);
        CCapturedResultArray* results = router.CaptureMultiPages(bytes.data(), static_cast<int>(bytes.size()));
        int read = 0;
        for (int index = 0; index < results->GetResultsCount(); ++index) read += results->GetResult(index)->GetErrorCode() == 0;
        Answer answer = Outcome(results->GetResult(results->GetResultsCount() - 1));
        answer.text = std::to_string(read) + " read; " + answer.text;
        results->Release();
        return answer;
    };
}

class Counting : public CCapturedResultReceiver {
public:
    void OnCapturedResultReceived(CCapturedResult* result) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++results;
        if (result->GetErrorCode() != 0 && failure.code == 0) failure = Outcome(result);
    }
    Answer Seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return failure.code != 0 ? failure : Answer{0, std::to_string(results) + " results"};
    }

private:
    std::mutex mutex;
    int results = 0;
    Answer failure;
};

// Continuous capturing of what a fetcher fetches, until it has no more, with or without a receiver
// of every intermediate unit.
Operation Continuous(std::function<std::unique_ptr<CImageSourceAdapter>()> makeSource, bool observed) {
    return [makeSource, observed] {
        const std::unique_ptr<CImageSourceAdapter> source = makeSource();
        Counting counting;
        CIntermediateResultReceiver observer;
        observer.GetObservationParameters()->AddObservedTask("task-Default");
        COrvantaRouter router;
        Patient(router);
        router.SetInput(source.get());
        router.AddResultReceiver(&counting);
        if (observed) router.GetIntermediateResultManager()->AddResultReceiver(&observer);
        char message[1024] = {};
        const int code = router.StartCapturing("", true, message, sizeof message);
        if (code != 0) return Answer{code, message};
        return counting.Seen();
    };
}

std::function<std::unique_ptr<CImageSourceAdapter>()> FileSource(std::string path) {
    return [path]() -> std::unique_ptr<CImageSourceAdapter> {
        auto fetcher = std::make_unique<CFileFetcher>();
        EXPECT_EQ(fetcher->SetFile(path.c_str()), 0);
        return fetcher;
    };
}

std::function<std::unique_ptr<CImageSourceAdapter>()> DirectorySource(std::string directory) {
    return [directory]() -> std::unique_ptr<CImageSourceAdapter> {
        auto fetcher = std::make_unique<CDirectoryFetcher>();
        EXPECT_EQ(fetcher->SetDirectory(directory.c_str(), "fax.tiff"), 0);
        return fetcher;
    };
}

// --- PDF pages that ask for more than a page may take ---

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Deflated(const std::string& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(raw.data()),
                        static_cast<uLong>(raw.size()), 9),
              Z_OK);
    packed.resize(length);
    return packed;
}

// A sequential scan of each component on its own, in turn.
const jpeg_scan_info kScanEach[] = {
    {1, {0, 0, 0, 0}, 0, 63, 0, 0}, {1, {1, 0, 0, 0}, 0, 63, 0, 0}, {1, {2, 0, 0, 0}, 0, 63, 0, 0}};

// A JPEG of 16 by 16 pixels in several scans (progressive and gray, or colour in a sequential scan
// for each component) whose frame claims `side` by `side`.
std::string JpegClaiming(int side, bool scanEach = false) {
    Bytes jpeg = JpegOf(
        16, 16, scanEach ? 3 : 1, scanEach ? JCS_RGB : JCS_GRAYSCALE,
        [scanEach](jpeg_compress_struct& info) {
            if (!scanEach) {
                jpeg_simple_progression(&info);
                return;
            }
            info.scan_info = kScanEach;
            info.num_scans = 3;
        },
        [](int y, Bytes& row) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = (x + y) % 2 != 0 ? 255 : 0;
        });
    // The frame's marker, its length, its precision, then its height and width.
    for (std::size_t at = 2; at + 8 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF || (jpeg[at + 1] != 0xC0 && jpeg[at + 1] != 0xC2)) continue;
        for (std::size_t sideAt : {at + 5, at + 7}) {
            jpeg[sideAt] = static_cast<unsigned char>(side >> 8);
            jpeg[sideAt + 1] = static_cast<unsigned char>(side);
        }
        break;
    }
    return Text(jpeg);
}

// A JPEG 2000 codestream of `side` by `side` gray pixels of one value, in tiles of 1024: a few
// kilobytes.
std::string FlatJpeg2000(std::uint32_t side) {
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    parameters.cp_tdx = parameters.cp_tdy = 1024;
    parameters.tile_size_on = OPJ_TRUE;
    opj_image_cmptparm_t component = {};
    component.dx = component.dy = 1;
    component.w = component.h = side;
    component.prec = 8;
    opj_image_t* image = opj_image_create(1, &component, OPJ_CLRSPC_GRAY);
    image->x1 = image->y1 = side;
    std::fill(image->comps[0].data, image->comps[0].data + std::size_t{side} * side, 200);
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &parameters, image);
    std::string written;
    opj_stream_t* stream = opj_stream_default_create(OPJ_FALSE);
    opj_stream_set_user_data(stream, &written, nullptr);
    opj_stream_set_write_function(stream, [](void* bytes, OPJ_SIZE_T count, void* into) -> OPJ_SIZE_T {
        static_cast<std::string*>(into)->append(static_cast<const char*>(bytes), count);
        return count;
    });
    opj_stream_set_skip_function(stream, [](OPJ_OFF_T count, void*) -> OPJ_OFF_T { return count; });
    opj_stream_set_seek_function(stream, [](OPJ_OFF_T, void*) -> OPJ_BOOL { return OPJ_TRUE; });
    EXPECT_TRUE(opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                opj_end_compress(codec, stream));
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return written;
}

// A page of 300 by 300 pixels covered by an image of `dictionary` and `data`.
std::string PageOfImage(const std::string& dictionary, const std::string& data) {
    return OnePagePdf(72, 72, "q 72 0 0 72 0 0 cm /I Do Q", "/XObject << /I 5 0 R >>",
                      {PdfStream("/Type /XObject /Subtype /Image /BitsPerComponent 8 " + dictionary, data)});
}

// A Letter page that draws `operation`, `count` times, with `resources`.
std::string Repeating(const std::string& operation, int count, const std::string& resources = "",
                      const std::vector<std::string>& extra = {}) {
    std::string content;
    for (int i = 0; i < count; ++i) content += operation + "\n";
    return OnePagePdf(612, 792, content, resources, extra);
}

// A page of `points` a side whose content draws transparency group G1 at half opacity, G1 draws G2
// so, and so on `levels` deep, each over the whole page.
std::string NestedGroups(double points, int levels) {
    const std::string side = std::to_string(points);
    std::vector<std::string> objects = {"<< /Type /ExtGState /ca 0.5 >>"};
    for (int level = 1; level <= levels; ++level) {
        const bool last = level == levels;
        const std::string resources = last ? "" : "/Resources << /XObject << /G " + std::to_string(6 + level) +
                                                      " 0 R >> /ExtGState << /H 5 0 R >> >>";
        objects.push_back(PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 " + side + " " + side +
                                        "] /Group << /S /Transparency >> " + resources,
                                    last ? "0 0 1 rg 10 10 50 50 re f" : "/H gs /G Do"));
    }
    return OnePagePdf(points, points, "/H gs /G Do", "/XObject << /G 6 0 R >> /ExtGState << /H 5 0 R >>", objects);
}

// An 8 by 8 gray image, object 5.
std::string SmallImage() {
    std::string checks(64, '\0');
    for (int i = 0; i < 64; ++i) checks[i] = (i / 8 + i % 8) % 2 != 0 ? '\xff' : '\0';
    return PdfStream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8",
                     checks);
}

Operation CaptureText(std::string pdf) { return Capture(Bytes(pdf.begin(), pdf.end()), false); }

// Captures of one document on `threads` threads at once: the first failure heard.
Operation CapturedOnThreads(std::string pdf, int threads) {
    return [pdf, threads] {
        std::vector<Answer> answers(static_cast<std::size_t>(threads));
        std::vector<std::thread> running;
        for (int index = 0; index < threads; ++index) {
            running.emplace_back(
                [&pdf, &answers, index] { answers[static_cast<std::size_t>(index)] = CaptureText(pdf)(); });
        }
        for (std::thread& thread : running) thread.join();
        for (const Answer& answer : answers) {
            if (answer.code != 0) return answer;
        }
        return answers.front();
    };
}

// --- image files through every road ---

enum class Road { CaptureBytes, CaptureFile, CaptureMultiPages, ImageIOFile, ImageIOMemory, FileFetcher, DirectoryFetcher };

const std::pair<Road, const char*> kRoads[] = {
    {Road::CaptureBytes, "capture from memory"},
    {Road::CaptureFile, "capture from the file"},
    {Road::CaptureMultiPages, "every page captured"},
    {Road::ImageIOFile, "the file read by ImageIO"},
    {Road::ImageIOMemory, "read by ImageIO from memory"},
    {Road::FileFetcher, "through the file fetcher"},
    {Road::DirectoryFetcher, "through the directory fetcher"},
};

// The file `name` of the bytes `make` makes, read along `road`: the first failure, or what was read.
std::function<Operation(const TempDir&)> Along(Road road, std::string name, std::function<Bytes()> make) {
    return [road, name, make](const TempDir& dir) -> Operation {
        const Bytes bytes = make();
        const std::string path = dir.Write(name, bytes);
        switch (road) {
        case Road::CaptureBytes: return Capture(bytes, false);
        case Road::FileFetcher: return ThroughFileFetcher(path);
        case Road::DirectoryFetcher: return ThroughDirectoryFetcher(dir.path, name);
        default: break;
        }
        return [road, path, bytes] {
            if (road == Road::ImageIOFile || road == Road::ImageIOMemory) {
                const zembrix::utility::CImageIO io;
                int code = 0;
                std::unique_ptr<CImageData> image(road == Road::ImageIOFile
                                                      ? io.ReadFromFile(path.c_str(), &code)
                                                      : io.ReadFromMemory(bytes.data(), static_cast<int>(bytes.size()), &code));
                return Answer{code, image == nullptr ? "no image" : "an image"};
            }
            COrvantaRouter router;
            Patient(router);
            if (road == Road::CaptureFile) {
                CCapturedResult* result = router.Capture(path.c_str());
                const Answer answer = Outcome(result);
                result->Release();
                return answer;
            }
            CCapturedResultArray* results = router.CaptureMultiPages(path.c_str());
            const Answer answer = Outcome(results->GetResult(0));
            results->Release();
            return answer;
        };
    };
}

// --- the table ---

std::vector<HostileCase> HostileCases() {
    using zembrix::standin::kMaxCaptureBytes;
    using zembrix::standin::kMaxImagePixels;
    const int depth = zembrix::standin::kMaxSettingsDepth;
    // The largest square page, and a number of them that together pass every budget.
    const auto side = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(kMaxImagePixels)));
    const std::string tooDeep = "nests deeper than " + std::to_string(depth) + " levels";
    const auto settings = [](std::string text) { return [text](const TempDir&) -> Operation { return [text] { return InitSettings(text); }; }; };
    const auto unsupported = "Warning: the key \"k0\"";

    std::vector<HostileCase> cases;
    // Nesting past the limit, at every level a value may stand, is refused while it is parsed.
    const std::vector<std::pair<std::string, std::string>> deepPlaces = {
        {"\"Timeout\"", "{\"Templates\": [{\"Name\": \"A\", \"Timeout\": @}]}"},
        {"\"OutputOriginalImage\"", "{\"Templates\": [{\"Name\": \"A\", \"OutputOriginalImage\": @}]}"},
        {"\"ModelNames\"", "{\"Templates\": [{\"Name\": \"A\", \"ModelNames\": @}]}"},
        {"a section's parameter", "{\"Templates\": [{\"Name\": \"A\", \"BarcodeReaderSettings\": {\"MinResultConfidence\": @}}]}"},
        {"an unknown key of a template", "{\"Templates\": [{\"Name\": \"A\", \"Deep\": @}]}"},
        {"an unknown key of the root", "{\"Deep\": @, \"Templates\": [{\"Name\": \"A\"}]}"},
        {"the templates", "{\"Templates\": @}"},
    };
    for (const auto& [place, text] : deepPlaces) {
        cases.push_back({"settings nested 100000 deep in " + place, settings(Nested(text, 100000)),
                         EC_JSON_PARSE_FAILED, tooDeep, 16, 10});
    }
    cases.push_back({"settings file nested 100000 deep", [](const TempDir& dir) -> Operation {
                         const std::string text = Nested("{\"Templates\": [{\"Name\": \"A\", \"Timeout\": @}]}", 100000);
                         const std::string path = dir.Write("deep.json", Bytes(text.begin(), text.end()));
                         return [path] { return InitSettingsFromFile(path); };
                     },
                     EC_JSON_PARSE_FAILED, tooDeep, 16, 10});
    // The outermost object, the templates and a template are three levels: what fills the rest is read.
    cases.push_back({"settings nested exactly as deep as they may",
                     settings(Nested("{\"Templates\": [{\"Name\": \"A\", \"Deep\": @}]}", depth - 3)),
                     EC_UNSUPPORTED_JSON_KEY_WARNING, "\"Deep\"", 16, 10});
    cases.push_back({"settings nested one level deeper",
                     settings(Nested("{\"Templates\": [{\"Name\": \"A\", \"Deep\": @}]}", depth - 2)),
                     EC_JSON_PARSE_FAILED, tooDeep, 16, 10});
    // Wide objects take linear time at every level, and a repeated key keeps its last value.
    const auto distinct = [](int index) { return "k" + std::to_string(index); };
    cases.push_back({"settings of 80000 keys in the root",
                     settings(Wide("{@, \"Templates\": [{\"Name\": \"A\"}]}", 80000, distinct)),
                     EC_UNSUPPORTED_JSON_KEY_WARNING, unsupported, 64, 20});
    cases.push_back({"settings of 80000 keys in a template",
                     settings(Wide("{\"Templates\": [{\"Name\": \"A\", @}]}", 80000, distinct)),
                     EC_UNSUPPORTED_JSON_KEY_WARNING, unsupported, 64, 20});
    cases.push_back({"settings of 80000 keys in a section",
                     settings(Wide("{\"Templates\": [{\"Name\": \"A\", \"BarcodeReaderSettings\": {@}}]}", 80000, distinct)),
                     EC_UNSUPPORTED_JSON_KEY_WARNING, unsupported, 64, 20});
    cases.push_back({"settings of one key 80000 times",
                     settings(Wide("{\"Templates\": [{\"Name\": \"A\", @}]}", 80000, [](int) { return "Timeout"; })),
                     0, "", 64, 20});
    // The writers stop once the text would be longer than a router reads, never making it whole.
    cases.push_back({"settings of 20000 templates written with every parameter", WrittenInFull(20000, false),
                     EC_PARAMETER_VALUE_INVALID, "no text", 64, 60});
    cases.push_back({"settings of 20000 templates written to a file with every parameter", WrittenInFull(20000, true),
                     EC_PARAMETER_VALUE_INVALID, "not written", 64, 60});

    // Documents are opened once, not once a page. The caps allow for a machine busy with other
    // suites, where thousands of small pages handed from thread to thread took twenty times the
    // second or two they take alone.
    const auto pdfFile = [](int pages) {
        return [pages](const TempDir& dir) {
            const std::string text = ManyPagePdf(pages);
            return dir.Write("pages.pdf", Bytes(text.begin(), text.end()));
        };
    };
    const auto tiffFile = [](int pages) {
        return [pages](const TempDir& dir) { return dir.Write("pages.tiff", SmallGrayPages(dir, pages, 4)); };
    };
    cases.push_back({"a PDF of 10000 pages through the file fetcher",
                     [pdfFile](const TempDir& dir) { return ThroughFileFetcher(pdfFile(10000)(dir)); }, 0,
                     "10000 images", 128, 120});
    cases.push_back({"a PDF of 10000 pages through the directory fetcher",
                     [pdfFile](const TempDir& dir) {
                         pdfFile(10000)(dir);
                         return ThroughDirectoryFetcher(dir.path, "pages.pdf");
                     },
                     0, "10000 images", 128, 120});
    cases.push_back({"a TIFF of 9000 pages through the file fetcher",
                     [tiffFile](const TempDir& dir) { return ThroughFileFetcher(tiffFile(9000)(dir)); }, 0,
                     "9000 images", 64, 60});
    cases.push_back({"a TIFF of 9000 pages through the directory fetcher",
                     [tiffFile](const TempDir& dir) {
                         tiffFile(9000)(dir);
                         return ThroughDirectoryFetcher(dir.path, "pages.tiff");
                     },
                     0, "9000 images", 64, 60});

    // Image processing and drawing: every parameter bounded or computed without overflow.
    const auto prepared = [](Operation operation) { return [operation](const TempDir&) { return operation; }; };
    cases.push_back({"a block of 10000001 on 64x48", prepared(LocalBinary(64, 48, 10000001, 10)), 0,
                     "3072 white", 16, 10});
    cases.push_back({"a block of the largest size on 64x48", prepared(LocalBinary(64, 48, (1 << 27) + 1, -10)), 0,
                     "0 white", 16, 10});
    cases.push_back({"a block past the largest size", prepared(LocalBinary(64, 48, (1 << 27) + 3, 0)),
                     EC_PARAMETER_VALUE_INVALID, "refused", 16, 10});
    cases.push_back({"a block of INT_MAX - 2", prepared(LocalBinary(64, 48, INT_MAX - 2, 0)),
                     EC_PARAMETER_VALUE_INVALID, "refused", 16, 10});
    cases.push_back({"a block of 200001 on 2000x2000", prepared(LocalBinary(2000, 2000, 200001, 1)), 0,
                     "4000000 white", 64, 30});
    cases.push_back({"a block of 40001 on one column of a million rows", prepared(LocalBinary(1, 1000000, 40001, 1)),
                     0, "1000000 white", 64, 30});
    cases.push_back({"grey weights of 1e7", prepared(GrayOf({10, 20, 30, 0, 0, 0}, 1e7f, 1e7f, 1e7f)), 0, "255 0",
                     16, 10});
    cases.push_back({"grey weights of -1e7", prepared(GrayOf({10, 20, 30}, -1e7f, 0, 0)), 0, "0", 16, 10});
    cases.push_back({"grey weights of 3e38 against each other",
                     prepared(GrayOf({5, 5, 0, 6, 5, 0, 5, 6, 0}, 3e38f, -3e38f, 0)), 0, "0 255 0", 16, 10});
    cases.push_back({"a thick line at x = 8400000 on 9000000x1",
                     prepared(Line(9000000, 1, {8400000, -5}, {8400000, 5}, 3)), 0, "9000000x1, 3 not 255", 160, 30});
    cases.push_back({"a line along 9000000x1", prepared(Line(9000000, 1, {INT_MIN, 0}, {INT_MAX, 0}, 1)), 0,
                     "9000000x1, 9000000 not 255", 160, 30});
    cases.push_back({"the thickest line between the farthest ends",
                     prepared(Line(300, 200, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 65535)), 0,
                     "300x200, 60000 not 255", 16, 10});

    // Writers take the sides their formats' readers take, and refuse longer ones before any work.
    using zembrix::utility::IFF_BMP;
    using zembrix::utility::IFF_JPEG;
    using zembrix::utility::IFF_PNG;
    using zembrix::utility::IFF_TIFF;
    cases.push_back({"a JPEG 65500 pixels wide", prepared(WriteAndRead(65500, 1, IFF_JPEG)), 0, "65500x1 read back", 32, 10});
    cases.push_back({"a JPEG 65501 pixels wide", prepared(WriteAndRead(65501, 1, IFF_JPEG)), EC_PARAMETER_VALUE_INVALID,
                     "refused", 16, 10});
    cases.push_back({"a PNG of 1000000 rows", prepared(WriteAndRead(1, 1000000, IFF_PNG)), 0, "1x1000000 read back", 64, 20});
    cases.push_back({"a PNG of 1000001 rows", prepared(WriteAndRead(1, 1000001, IFF_PNG)), EC_PARAMETER_VALUE_INVALID,
                     "refused", 16, 10});
    // The image written takes 16 MiB itself.
    cases.push_back({"a BMP of 16777217 rows", prepared(WriteAndRead(1, (1 << 24) + 1, IFF_BMP)),
                     EC_PARAMETER_VALUE_INVALID, "refused", 32, 10});
    cases.push_back({"a TIFF of 16777217 rows", prepared(WriteAndRead(1, (1 << 24) + 1, IFF_TIFF)), 0,
                     "1x16777217 read back", 512, 60});

    // JPEGs of many scans are refused once their scans pass the number or the blocks an image may
    // have, before the work of the scans beyond: a scan of a few bytes walks all its blocks again.
    const std::string manyScans = "JPEG image: it has more than the 500 scans";
    const std::string manyBlocks = "JPEG image: its scans would decode more than the";
    const struct {
        int side;
        int components;
        bool smallLast;
        int scans;
        int code;
        std::string inText;
    } jpegs[] = {
        {256, 3, true, 500, 0, ""},
        {256, 3, true, 501, EC_IMAGE_READ_FAILED, manyScans},
        {64, 3, true, 20000, EC_IMAGE_READ_FAILED, manyScans},
        {64, 1, false, 20000, EC_IMAGE_READ_FAILED, manyBlocks},
        {256, 3, false, 60, 0, ""},
        {256, 3, false, 200, EC_IMAGE_READ_FAILED, manyBlocks},
        {2048, 3, false, 60, 0, ""},
        {2048, 3, false, 400, EC_IMAGE_READ_FAILED, manyBlocks},
        {4096, 1, false, 20000, EC_IMAGE_READ_FAILED, manyBlocks},
        {8192, 1, false, 2000, EC_IMAGE_READ_FAILED, manyBlocks},
    };
    for (const auto& jpeg : jpegs) {
        const std::string name = "a progressive JPEG of " + std::to_string(jpeg.side) + "x" + std::to_string(jpeg.side) +
                                 (jpeg.components == 1 ? " gray" : jpeg.smallLast ? " colour, a colour scan" : " colour") +
                                 " in " + std::to_string(jpeg.scans) + " scans";
        cases.push_back({name,
                         [side = jpeg.side, components = jpeg.components, smallLast = jpeg.smallLast,
                          scans = jpeg.scans](const TempDir&) {
                             return Capture(JpegOfScans(side, side, components, scans, smallLast), false);
                         },
                         jpeg.code, jpeg.inText, 256, 30});
    }
    // The file of minutes found first, along every road that reads a file; ImageIO tells only the code.
    for (const auto& [road, along] : kRoads) {
        const bool io = road == Road::ImageIOFile || road == Road::ImageIOMemory;
        cases.push_back({std::string("a progressive JPEG of 4096x4096 white in 20000 scans, ") + along,
                         Along(road, "scans.jpg", [] { return JpegOfScans(4096, 4096, 1, 20000); }), EC_IMAGE_READ_FAILED,
                         io ? "no image" : manyBlocks, 256, 30});
    }

    // Pages of the most pixels: captures and routers stay within a gigabyte.
    const std::string passes = "it would pass the " + std::to_string(kMaxCaptureBytes) + " bytes";
    cases.push_back({"a page of the most pixels with alpha",
                     [side](const TempDir&) { return Capture(PlainPng(side, side, 4), false); }, 0, "", 1024, 60});
    cases.push_back({"a page of the most pixels with alpha, every unit observed",
                     [side](const TempDir&) { return Capture(PlainPng(side, side, 4), true); }, 0, "", 1024, 60});
    // Every page is read; those past what the results may keep are read alone and not kept.
    cases.push_back({"nine gray pages of the most pixels, kept as original images",
                     [side](const TempDir& dir) { return CaptureKeepingPages(FaxPages(dir, 9, side, 256)); },
                     0, "9 read; The page was read, but its original image is not kept: with the images kept before it, " + passes,
                     1024, 120});
    cases.push_back({"two gray pages of the most pixels through a file fetcher and a router, every unit observed",
                     [side](const TempDir& dir) {
                         return Continuous(FileSource(dir.Write("largest.tiff", FaxPages(dir, 2, side, 256))), true);
                     },
                     0, "2 results", 1024, 120});
    // Pages of 64 MiB, together three times what a fetcher may have on its way.
    const auto faxFile = [](const TempDir& dir) { return dir.Write("fax.tiff", FaxPages(dir, 12, 8192, 256)); };
    for (bool observed : {false, true}) {
        const std::string receiving = observed ? ", every unit observed" : "";
        cases.push_back({"twelve pages of 64 MiB through a file fetcher and a router" + receiving,
                         [faxFile, observed](const TempDir& dir) { return Continuous(FileSource(faxFile(dir)), observed); },
                         0, "12 results", 1024, 180});
        cases.push_back({"twelve pages of 64 MiB through a directory fetcher and a router" + receiving,
                         [faxFile, observed](const TempDir& dir) {
                             faxFile(dir);
                             return Continuous(DirectorySource(dir.path), observed);
                         },
                         0, "12 results", 1024, 180});
    }

    // PDF pages end within the work and the memory a page may take, whatever their files say.
    const auto pdf = [](std::string text) {
        return [text](const TempDir&) -> Operation { return CaptureText(text); };
    };
    const std::string operations = "drawing operations that a page may take";
    const std::string painted = "pixels that a page may paint";
    const std::string decoded = "pixels that a page may decode";
    const std::string memory = "bytes that the page may take";
    const std::string leaf = "0 0 1 rg 10 10 1 1 re f";
    for (int depth : {22, 34}) {
        cases.push_back({"a PDF page of forms drawing forms twice, " + std::to_string(depth) + " deep",
                         pdf(FormsFanningOut(depth, leaf)), EC_IMAGE_READ_FAILED, operations, 128, 60});
    }
    cases.push_back({"a PDF page of forms drawing forms twice, 40 deep, drawing nothing",
                     pdf(FormsFanningOut(40, "")), EC_IMAGE_READ_FAILED, operations, 128, 60});
    // Operators that draw nothing reach no drawing operation: they are bounded by the processor time.
    std::string idle;
    for (int i = 0; i < 2000; ++i) idle += "q Q ";
    cases.push_back({"a PDF page of forms drawing forms twice, 20 deep, each first working at nothing",
                     pdf(FormsFanningOut(20, "", "", idle)), EC_IMAGE_READ_FAILED, "seconds of processor time", 128,
                     120});
    cases.push_back({"a PDF page drawing an image over itself 2000 times",
                     pdf(Repeating("q 612 0 0 792 0 0 cm /I Do Q", 2000, "/XObject << /I 5 0 R >>", {SmallImage()})),
                     EC_IMAGE_READ_FAILED, painted, 128, 60});
    cases.push_back({"a PDF page filling itself 4000 times", pdf(Repeating("0 0 612 792 re f", 4000)),
                     EC_IMAGE_READ_FAILED, painted, 128, 60});
    cases.push_back({"a PDF page clipped to a triangle over itself 3000 times",
                     pdf(Repeating("q 0 0 m 612 0 l 0 792 l h W n 10 10 1 1 re f Q", 3000)), EC_IMAGE_READ_FAILED,
                     painted, 128, 60});
    const std::string tinyCells =
        OnePagePdf(612, 792, "/Pattern cs /P scn 0 0 612 792 re f", "/Pattern << /P 5 0 R >>",
                   {PdfStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 0.01 0.01] /XStep 0.01 "
                              "/YStep 0.01 /Resources << >>",
                              "0 0 0.005 0.005 re f")});
    cases.push_back({"a PDF page filled with a pattern of cells of a hundredth of a point", pdf(tinyCells),
                     EC_IMAGE_READ_FAILED, operations, 128, 60});
    cases.push_back({"a Letter PDF page of transparency groups 80 deep", pdf(NestedGroups(612, 80)),
                     EC_IMAGE_READ_FAILED, memory, 256, 60});
    // Pages of the most pixels at 300 dpi.
    const double largest = std::floor(side * 72.0 / 300);
    cases.push_back({"a PDF page of the most pixels of transparency groups 6 deep", pdf(NestedGroups(largest, 6)),
                     EC_IMAGE_READ_FAILED, memory, 1152, 120});
    cases.push_back({"a Letter PDF page of transparency groups 20 deep on six threads at once",
                     [](const TempDir&) { return CapturedOnThreads(NestedGroups(612, 20), 6); }, EC_IMAGE_READ_FAILED,
                     memory, 1024, 120});
    // A small page drawing a JPEG of several scans whose frame claims what its data never holds,
    // its dictionary claiming as much or what the page shows, the JPEG as it is or deflated.
    const std::string gray = " /ColorSpace /DeviceGray /Filter ";
    for (int claimed : {16000, 40000, 65500}) {
        const std::string sizes = "/Width " + std::to_string(claimed) + " /Height " + std::to_string(claimed);
        cases.push_back({"a PDF page of a progressive JPEG claiming " + std::to_string(claimed) + " pixels a side",
                         pdf(PageOfImage(sizes + gray + "/DCTDecode", JpegClaiming(claimed))), EC_IMAGE_READ_FAILED,
                         claimed * static_cast<double>(claimed) > (1ull << 30) ? decoded : memory, 128, 60});
    }
    cases.push_back({"a PDF page of a JPEG of a sequential scan for each component claiming 16000 pixels a side",
                     pdf(PageOfImage("/Width 16000 /Height 16000 /ColorSpace /DeviceRGB /Filter /DCTDecode",
                                     JpegClaiming(16000, true))),
                     EC_IMAGE_READ_FAILED, memory, 128, 60});
    cases.push_back({"a PDF page of 300x300 pixels of a progressive JPEG whose frame alone claims 40000 pixels a side",
                     pdf(PageOfImage("/Width 300 /Height 300" + gray + "/DCTDecode", JpegClaiming(40000))),
                     EC_IMAGE_READ_FAILED, memory, 128, 60});
    cases.push_back({"a PDF page of 300x300 pixels of a deflated progressive JPEG whose frame alone claims 40000 "
                     "pixels a side",
                     pdf(PageOfImage("/Width 300 /Height 300" + gray + "[/FlateDecode /DCTDecode]",
                                     Deflated(JpegClaiming(40000)))),
                     EC_IMAGE_READ_FAILED, memory, 128, 60});
    // A JPEG 2000 image is decoded whole as the page is read, whatever it is drawn as.
    cases.push_back({"a PDF page of 300x300 pixels of a JPEG 2000 image of 8000x8000 pixels of one grey",
                     [](const TempDir&) {
                         return CaptureText(PageOfImage(
                             "/Width 8000 /Height 8000" + std::string(" /ColorSpace /DeviceGray /Filter /JPXDecode"),
                             FlatJpeg2000(8000)));
                     },
                     EC_IMAGE_READ_FAILED, memory, 128, 60});
    for (const auto& [road, along] : kRoads) {
        const bool io = road == Road::ImageIOFile || road == Road::ImageIOMemory;
        cases.push_back({"a PDF page filled with a pattern of cells of a hundredth of a point, " + std::string(along),
                         Along(road, "cells.pdf", [tinyCells] { return Bytes(tinyCells.begin(), tinyCells.end()); }),
                         EC_IMAGE_READ_FAILED, io ? "no image" : operations, 128, 60});
    }
    return cases;
}

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// One test a case, each in a process of its own (the high-water mark is the process's), so that a
// case that runs out of time is named by the timeout of its own test.
class HostileOperations : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileOperations, AnswersWithinItsMemoryAndTime) {
    const HostileCase& c = GetParam();
    const TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const Operation operation = c.prepare(dir);
    Answer answer;
    const auto start = std::chrono::steady_clock::now();
    const double growth = PeakGrowthMiB([&] { answer = operation(); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer.code, c.code) << answer.text;
    EXPECT_NE(answer.text.find(c.inText), std::string::npos) << answer.text;
    EXPECT_LE(growth, c.maxGrowthMiB);
    EXPECT_LE(seconds, c.maxSeconds);
    std::printf("%-80s %7.1f MiB %6.2f s: %s\n", c.name.c_str(), growth, seconds, answer.text.substr(0, 60).c_str());
}

// The cases that may take up to a gigabyte, apart from the others: each kind runs one case at a
// time, beside one case of the other kind.
std::vector<HostileCase> CasesTaking(bool gigabyte) {
    std::vector<HostileCase> taking;
    for (HostileCase& c : HostileCases()) {
        if ((c.maxGrowthMiB >= 512) == gigabyte) taking.push_back(std::move(c));
    }
    return taking;
}

std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
    // Letters and digits, a minus sign spelt out (a weight of -1e7 is not one of 1e7), and one
    // underscore for whatever else stands between them.
    std::string name;
    for (const char c : info.param.name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
            continue;
        }
        if (c == '-') name += name.empty() || name.back() == '_' ? "minus_" : "_minus_";
        if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

INSTANTIATE_TEST_SUITE_P(Light, HostileOperations, ::testing::ValuesIn(CasesTaking(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(Heavy, HostileOperations, ::testing::ValuesIn(CasesTaking(true)), CaseName);

} // namespace
