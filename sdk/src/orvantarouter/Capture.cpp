#include "Capture.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "CaptureTasks.h"
#include "CapturedResult.h"
#include "ImageDecoder.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace pul {
namespace capture {

namespace {

using basic_structures::CFileImageTag;

struct ReleaseResult {
    void operator()(CCapturedResult* result) const { result->Release(); }
};
using ResultHolder = std::unique_ptr<CCapturedResult, ReleaseResult>;

// What one capture call runs by: its template's values. Its timeout bounds the work on each image
// or page on its own, from when its reading starts: a document's pages are all read, however many.
struct CaptureRun {
    CaptureRun(const settings::Template& settings, IntermediateResultObserver* observer)
        : settings(settings), observer(observer), values(settings::ValuesOf(settings)) {}

    std::chrono::steady_clock::time_point DeadlineFrom(std::chrono::steady_clock::time_point start) const {
        return start + std::chrono::milliseconds(values.simplified.timeout);
    }

    const settings::Template& settings;
    IntermediateResultObserver* observer;
    settings::Values values;
};

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t Rotate(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) { return Rotate(lane + word * kPrime2, 31) * kPrime1; }

std::uint64_t Word(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Spreads every bit of the input over the whole result.
std::uint64_t Finish(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 33);
}

// A 64-bit hash of `length` bytes, eight bytes a step in four lanes whose multiplications overlap.
std::uint64_t Hash(const unsigned char* bytes, std::size_t length, std::uint64_t seed) {
    std::uint64_t lanes[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        for (int k = 0; k < 4; ++k) lanes[k] = Round(lanes[k], Word(bytes + i + 8 * k));
    }
    for (; i + 8 <= length; i += 8) lanes[0] = Round(lanes[0], Word(bytes + i));
    std::uint64_t last = 0;
    for (std::size_t shift = 0; i < length; ++i, shift += 8) last |= static_cast<std::uint64_t>(bytes[i]) << shift;
    lanes[1] = Round(lanes[1], last);
    return Finish(Rotate(lanes[0], 1) + Rotate(lanes[1], 7) + Rotate(lanes[2], 12) + Rotate(lanes[3], 18) +
                  length * kPrime1);
}

// A fingerprint of the pixels and their layout, as 16 hex digits.
std::string HashId(const CImageData& image) {
    const int layout[] = {image.GetWidth(), image.GetHeight(), image.GetStride(), image.GetImagePixelFormat()};
    std::uint64_t hash = Hash(reinterpret_cast<const unsigned char*>(layout), sizeof layout, 0);
    if (image.GetBytes() != nullptr) hash = Hash(image.GetBytes(), image.GetBytesLength(), hash);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The bytes an image of these sizes needs at least, or 0 for sizes or a format that make no image.
std::uint64_t RequiredBytes(const CImageData& image) {
    const std::uint64_t width = image.GetWidth() > 0 ? static_cast<std::uint64_t>(image.GetWidth()) : 0;
    const std::uint64_t height = image.GetHeight() > 0 ? static_cast<std::uint64_t>(image.GetHeight()) : 0;
    const std::uint64_t stride = image.GetStride() > 0 ? static_cast<std::uint64_t>(image.GetStride()) : 0;
    std::uint64_t rowBytes = 0;
    std::uint64_t rows = height;
    switch (image.GetImagePixelFormat()) {
    case basic_structures::IPF_BINARY:
    case basic_structures::IPF_BINARYINVERTED: rowBytes = (width + 7) / 8; break;
    case basic_structures::IPF_GRAYSCALED: rowBytes = width; break;
    case basic_structures::IPF_NV21:
        rowBytes = width;
        rows = height + (height + 1) / 2;
        break;
    case basic_structures::IPF_RGB_565:
    case basic_structures::IPF_RGB_555: rowBytes = width * 2; break;
    case basic_structures::IPF_RGB_888: rowBytes = width * 3; break;
    case basic_structures::IPF_ARGB_8888: rowBytes = width * 4; break;
    default: return 0;
    }
    if (width == 0 || height == 0 || stride < rowBytes) return 0;
    return stride * rows;
}

// A page read past what a capture's results may keep: still read, told apart from a page that
// failed by its code.
std::string NotKept() {
    return "The page was read, but its original image is not kept: with the images kept before it, it would "
           "pass the " +
           std::to_string(standin::kMaxCaptureBytes) + " bytes that one capture may hold.";
}

// The result of a readable image: its original-image item first when the template asks for it and
// the image may be kept, then what the tasks find.
CCapturedResult* CaptureReadable(CapturedImage& captured, const CaptureRun& run,
                                 std::chrono::steady_clock::time_point deadline, bool mayKeep = true) {
    const CImageData& image = captured.Image();
    const bool keeps = run.values.simplified.outputOriginalImage == 1;
    auto* made = new CapturedResult(HashId(image), image.GetImageTag(), EC_OK, keeps && !mayKeep ? NotKept() : "");
    ResultHolder result(made);
    if (keeps && mayKeep) {
        auto* item = new OriginalImageItem(captured.Share());
        result->AddItem(item);
        item->Release();
    }
    PublishIntermediateResults(captured, *result, run.settings, run.observer);
    if (!AddTaskResults(image, run.settings, run.values, deadline, *result, run.observer)) {
        made->SetError(EC_TIMEOUT, "The capture ran out of time before its tasks ended.");
    }
    return result.release();
}

} // namespace

CCapturedResult* MakeErrorResult(int code, const std::string& message) {
    return new CapturedResult("", nullptr, code, message);
}

std::vector<CCapturedResult*> CaptureEncoded(const unsigned char* bytes, std::size_t length, const char* filePath,
                                             const settings::Template& settings, bool allPages,
                                             IntermediateResultObserver* observer) {
    const CaptureRun run(settings, observer);
    // The first page's reading starts with the call, each next one once the page before has its result.
    auto pageStart = std::chrono::steady_clock::now();
    std::vector<ResultHolder> held;
    codec::DecodeOptions options;
    options.allPages = allPages;
    // Pages that results keep count against the capture's byte budget; those past it are read all
    // the same, and not kept.
    options.keepsPages = run.values.simplified.outputOriginalImage == 1;
    // Each page becomes its result before the next is decoded; only what a result keeps stays.
    const codec::Outcome outcome =
        codec::Decode(bytes, length, options, [&](codec::Page page, int index, int pageCount) {
            const CFileImageTag tag(filePath, index, pageCount);
            ResultHolder result;
            if (page.code != 0) {
                result.reset(new CapturedResult("", &tag, page.code, page.message));
            } else {
                page.image->SetImageTag(&tag);
                CapturedImage captured(std::shared_ptr<const CImageData>(std::move(page.image)));
                result.reset(CaptureReadable(captured, run, run.DeadlineFrom(pageStart), !page.beyondKept));
            }
            held.push_back(std::move(result));
            pageStart = std::chrono::steady_clock::now();
        });
    if (outcome.code != 0) {
        held.clear();
        ResultHolder error(MakeErrorResult(outcome.code, outcome.message));
        held.push_back(std::move(error));
    }
    std::vector<CCapturedResult*> results;
    results.reserve(held.size());
    for (ResultHolder& result : held) results.push_back(result.release());
    return results;
}

namespace {

// An error result for an image that cannot be captured; null for one that can.
CCapturedResult* Unreadable(const CImageData* image) {
    if (image == nullptr) return MakeErrorResult(EC_NULL_POINTER, "The image is null.");
    const std::uint64_t required = RequiredBytes(*image);
    if (image->GetBytes() == nullptr || required == 0 || image->GetBytesLength() < required) {
        return MakeErrorResult(EC_PARAMETER_VALUE_INVALID,
                               "The image is invalid: its sizes, pixel format and bytes do not fit together.");
    }
    return nullptr;
}

} // namespace

CCapturedResult* CaptureImage(const CImageData* image, const settings::Template& settings,
                              IntermediateResultObserver* observer) {
    if (CCapturedResult* refused = Unreadable(image)) return refused;
    const auto start = std::chrono::steady_clock::now();
    CapturedImage lent(*image);
    const CaptureRun run(settings, observer);
    return CaptureReadable(lent, run, run.DeadlineFrom(start));
}

CCapturedResult* CaptureImage(const std::shared_ptr<const CImageData>& image, const settings::Template& settings,
                              IntermediateResultObserver* observer) {
    if (CCapturedResult* refused = Unreadable(image.get())) return refused;
    const auto start = std::chrono::steady_clock::now();
    CapturedImage shared(image);
    const CaptureRun run(settings, observer);
    return CaptureReadable(shared, run, run.DeadlineFrom(start));
}

CCapturedResultArray* MakeResultArray(std::vector<CCapturedResult*> results) {
    std::unique_ptr<CapturedResultArray> array;
    try {
        array.reset(new CapturedResultArray());
    } catch (...) {
        for (CCapturedResult* result : results) result->Release();
        throw;
    }
    // Append takes each reference over, also when it fails.
    std::size_t next = 0;
    try {
        for (; next < results.size(); ++next) array->Append(results[next]);
    } catch (...) {
        for (++next; next < results.size(); ++next) results[next]->Release();
        throw;
    }
    return array.release();
}

} // namespace capture
} // namespace pul
} // namespace zembrix
