// PDF: MuPDF renders each page, within bounds of the memory and of the work it may take, whatever
// the file says. Every allocation of a document's context passes a ledger that caps what a page's
// rendering holds; a device between the interpreter and MuPDF's drawing counts what each drawing
// operation costs and ends the rendering once a bound is passed or a stop is asked for.
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <jpeglib.h>
#include <openjpeg.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "DecoderCommon.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace codec {

namespace {

using standin::kMaxPdfPageImagePixels;
using standin::kMaxPdfPageOperations;
using standin::kMaxPdfPagePaintedPixels;
using standin::kMaxPdfPageSeconds;

// --- memory ---

// What one page's rendering may hold at once, its own pixels included.
std::uint64_t RenderBytes(std::uint64_t pixels) {
    return std::min(standin::kMaxPdfRenderBytes,
                    std::max(standin::kMinPdfRenderBytes, pixels * standin::kPdfRenderBytesPerPixel));
}

// What opening a document may hold: its cross-reference table and the objects it reads to count
// the pages.
constexpr std::size_t kOpenBytes = standin::kMaxCaptureBytes;

// The bytes that the allocations of one context hold, and the most they may. MuPDF answers a
// refused allocation by freeing what its store caches and, when that is not enough, with an error.
struct Ledger {
    std::size_t used = 0;
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    bool refused = false;

    std::size_t Room() const { return used < limit ? limit - used : 0; }
};

// Each block carries its size in a header that keeps malloc's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::size_t& SizeOf(void* block) { return *static_cast<std::size_t*>(block); }

void* LedgerAllocate(void* opaque, std::size_t size) {
    auto* ledger = static_cast<Ledger*>(opaque);
    if (size > ledger->Room() || size > std::numeric_limits<std::size_t>::max() - kHeader) {
        ledger->refused = true;
        return nullptr;
    }
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
    SizeOf(block) = size;
    ledger->used += size;
    return static_cast<unsigned char*>(block) + kHeader;
}

void LedgerFree(void* opaque, void* pointer) {
    if (pointer == nullptr) return;
    void* block = static_cast<unsigned char*>(pointer) - kHeader;
    static_cast<Ledger*>(opaque)->used -= SizeOf(block);
    std::free(block);
}

void* LedgerReallocate(void* opaque, void* pointer, std::size_t size) {
    if (pointer == nullptr) return LedgerAllocate(opaque, size);
    if (size == 0) {
        LedgerFree(opaque, pointer);
        return nullptr;
    }
    auto* ledger = static_cast<Ledger*>(opaque);
    void* block = static_cast<unsigned char*>(pointer) - kHeader;
    const std::size_t old = SizeOf(block);
    if ((size > old && size - old > ledger->Room()) || size > std::numeric_limits<std::size_t>::max() - kHeader) {
        ledger->refused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, size + kHeader);
    if (moved == nullptr) return nullptr;
    SizeOf(moved) = size;
    ledger->used = ledger->used - old + size;
    return static_cast<unsigned char*>(moved) + kHeader;
}

void IgnoreMessage(void*, const char*) {}

// The bytes that libjpeg holds, outside the ledger, to decode a JPEG of several scans (progressive,
// or sequential with a scan for each component): the coefficients of the whole image, two bytes
// each; 0 for a JPEG of one scan, or one whose header cannot be read.
struct JpegHeaderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void LeaveJpegHeader(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegHeaderErrors*>(info->err)->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr, int) {}

// Only plain C data lives in this frame, so a longjmp out of libjpeg skips no destructor.
std::uint64_t JpegScansBytes(const unsigned char* bytes, std::size_t length) {
    jpeg_decompress_struct info;
    JpegHeaderErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &LeaveJpegHeader;
    errors.manager.emit_message = &IgnoreJpegMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(std::min<std::size_t>(length, ULONG_MAX)));
    jpeg_read_header(&info, TRUE);
    std::uint64_t coefficients = 0;
    if (jpeg_has_multiple_scans(&info)) {
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& component = info.comp_info[c];
            const auto up = [](std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; };
            coefficients += up(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
                            up(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor)) *
                            sizeof(JBLOCK);
        }
    }
    jpeg_destroy_decompress(&info);
    return coefficients;
}

// --- JPEG 2000 images ---

// MuPDF decodes a JPEG 2000 image whole, through openjpeg and outside the ledger, as the page's
// interpreter loads it, before any drawing operation shows it: what it takes is told from the
// images that the page's resources and annotations hold, before the page is drawn.

struct JpxSource {
    const unsigned char* bytes;
    std::size_t length;
    std::size_t at;
};

OPJ_SIZE_T ReadJpx(void* buffer, OPJ_SIZE_T count, void* data) {
    auto& source = *static_cast<JpxSource*>(data);
    const std::size_t left = source.length - source.at;
    if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t taken = std::min<std::size_t>(count, left);
    std::memcpy(buffer, source.bytes + source.at, taken);
    source.at += taken;
    return taken;
}

OPJ_OFF_T SkipJpx(OPJ_OFF_T count, void* data) {
    auto& source = *static_cast<JpxSource*>(data);
    if (count < 0 || static_cast<std::uint64_t>(count) > source.length - source.at) return -1;
    source.at += static_cast<std::size_t>(count);
    return count;
}

OPJ_BOOL SeekJpx(OPJ_OFF_T to, void* data) {
    auto& source = *static_cast<JpxSource*>(data);
    if (to < 0 || static_cast<std::uint64_t>(to) > source.length) return OPJ_FALSE;
    source.at = static_cast<std::size_t>(to);
    return OPJ_TRUE;
}

void IgnoreJpxMessage(const char*, void*) {}

// The bytes that openjpeg holds to decode the codestream or file that `head` begins: four a sample
// of the whole image; 0 when its header cannot be read from `head`.
std::uint64_t JpxBytes(const unsigned char* head, std::size_t length) {
    static const unsigned char kFile[] = {0, 0, 0, 12, 'j', 'P', ' ', ' '};
    static const unsigned char kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (length >= sizeof kFile && std::memcmp(head, kFile, sizeof kFile) == 0) format = OPJ_CODEC_JP2;
    if (length >= sizeof kCodestream && std::memcmp(head, kCodestream, sizeof kCodestream) == 0) format = OPJ_CODEC_J2K;
    if (format == OPJ_CODEC_UNKNOWN) return 0;
    JpxSource source = {head, length, 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_codec_t* codec = opj_create_decompress(format);
    std::uint64_t bytes = 0;
    if (stream != nullptr && codec != nullptr) {
        opj_stream_set_user_data(stream, &source, nullptr);
        opj_stream_set_user_data_length(stream, length);
        opj_stream_set_read_function(stream, &ReadJpx);
        opj_stream_set_skip_function(stream, &SkipJpx);
        opj_stream_set_seek_function(stream, &SeekJpx);
        opj_set_error_handler(codec, &IgnoreJpxMessage, nullptr);
        opj_set_warning_handler(codec, &IgnoreJpxMessage, nullptr);
        opj_set_info_handler(codec, &IgnoreJpxMessage, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        opj_image_t* image = nullptr;
        if (opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) && image != nullptr) {
            const std::uint64_t width = image->x1 - std::min(image->x0, image->x1);
            const std::uint64_t height = image->y1 - std::min(image->y0, image->y1);
            const std::uint64_t samples = width * height;
            bytes = samples * image->numcomps * 4;
        }
        opj_image_destroy(image);
    }
    if (codec != nullptr) opj_destroy_codec(codec);
    if (stream != nullptr) opj_stream_destroy(stream);
    return bytes;
}

// The objects walked at most: more are left unread.
constexpr std::size_t kMaxWalkedObjects = 1u << 16;

// What a JPEG 2000 file or codestream begins with, far enough for its header.
constexpr std::size_t kJpxHeadBytes = 1u << 16;

// Plain C data only, as in Draw: the image's stream, its other filters undone, into `head`.
std::size_t ReadHead(fz_context* ctx, pdf_obj* image, unsigned char* head) {
    fz_stream* stream = nullptr;
    std::size_t read = 0;
    fz_var(stream);
    fz_var(read);
    fz_try(ctx) {
        stream = pdf_open_stream(ctx, image);
        read = fz_read(ctx, stream, head, kJpxHeadBytes);
    }
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) read = 0;
    return read;
}

pdf_obj* PageObject(fz_context* ctx, pdf_document* document, int index) {
    pdf_obj* page = nullptr;
    fz_var(page);
    fz_try(ctx) page = pdf_lookup_page_obj(ctx, document, index);
    fz_catch(ctx) page = nullptr;
    return page;
}

// The most bytes that one of the page's JPEG 2000 images takes to decode. Images are decoded one at
// a time, each kept only while MuPDF's store has room, so the largest is what rendering holds at
// once. Walks what the page's resources and annotations reach (forms, patterns, soft masks, fonts,
// appearances), never up to the page tree or the page.
std::uint64_t LargestJpxBytes(fz_context* ctx, pdf_document* document, int index) {
    pdf_obj* page = PageObject(ctx, document, index);
    if (page == nullptr) return 0;
    std::vector<pdf_obj*> pending = {pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)),
                                     pdf_dict_get(ctx, page, PDF_NAME(Annots))};
    std::unordered_set<int> seen;
    std::vector<unsigned char> head;
    std::uint64_t largest = 0;
    std::size_t walked = 0;
    while (!pending.empty() && walked < kMaxWalkedObjects) {
        pdf_obj* object = pending.back();
        pending.pop_back();
        if (object == nullptr) continue;
        if (pdf_is_indirect(ctx, object) && !seen.insert(pdf_to_num(ctx, object)).second) continue;
        ++walked;
        if (pdf_is_stream(ctx, object) && pdf_is_jpx_image(ctx, object)) {
            head.resize(kJpxHeadBytes);
            const std::size_t read = ReadHead(ctx, object, head.data());
            largest = std::max(largest, JpxBytes(head.data(), read));
        }
        if (pdf_is_array(ctx, object)) {
            for (int i = 0, n = pdf_array_len(ctx, object); i < n; ++i) {
                pending.push_back(pdf_array_get(ctx, object, i));
            }
        } else if (pdf_is_dict(ctx, object)) {
            for (int i = 0, n = pdf_dict_len(ctx, object); i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, object, i);
                if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(P))) continue;
                pending.push_back(pdf_dict_get_val(ctx, object, i));
            }
        }
    }
    return largest;
}

// --- work ---

// What ended a page's rendering before it was whole.
enum class Ending { None, Stopped, Operations, Painted, ImagePixels, Memory, Time };

// A page's rendering: what it has done, and what ended it.
struct Work {
    const Budget* budget = nullptr;
    fz_cookie* cookie = nullptr;
    Ledger* ledger = nullptr;
    // The page in pixels: what is painted beyond it costs nothing.
    fz_rect page = fz_empty_rect;
    std::uint64_t operations = 0;
    double painted = 0;
    std::uint64_t imagePixels = 0;
    Ending ending = Ending::None;
};

// Ends the rendering: the interpreter's error leaves through MuPDF's frames, and the cookie stops
// whatever runs on.
[[noreturn]] void End(fz_context* ctx, Work& work, Ending ending) {
    if (work.ending == Ending::None) work.ending = ending;
    __atomic_store_n(&work.cookie->abort, 1, __ATOMIC_RELAXED);
    fz_throw(ctx, FZ_ERROR_ABORT, "rendering ended");
}

// Counts `operations` drawing operations that paint `area` pixels; ends the rendering at a stop or
// past a bound.
void Charge(fz_context* ctx, Work& work, double area, std::uint64_t operations = 1) {
    work.operations += operations;
    work.painted += area;
    if (StopRequested(*work.budget)) End(ctx, work, Ending::Stopped);
    if (work.operations > kMaxPdfPageOperations) End(ctx, work, Ending::Operations);
    if (work.painted > static_cast<double>(kMaxPdfPagePaintedPixels)) End(ctx, work, Ending::Painted);
}

// The device that counts: it hands each operation on to MuPDF's drawing device once it is paid for.
struct Meter {
    fz_device super;
    fz_device* target;
    Work* work;
};

Meter& MeterOf(fz_device* device) { return *reinterpret_cast<Meter*>(device); }

// The pixels of `rect` (in pixels) that fall on the page and within the clips.
double Visible(fz_context* ctx, Meter& meter, fz_rect rect) {
    rect = fz_intersect_rect(rect, fz_device_current_scissor(ctx, &meter.super));
    rect = fz_intersect_rect(rect, meter.work->page);
    const double page = static_cast<double>(meter.work->page.x1 - meter.work->page.x0) *
                        static_cast<double>(meter.work->page.y1 - meter.work->page.y0);
    if (fz_is_empty_rect(rect)) return 0;
    const double area = static_cast<double>(rect.x1 - rect.x0) * static_cast<double>(rect.y1 - rect.y0);
    // A rectangle of no number costs the page.
    return area >= 0 && area <= page ? area : page;
}

// The length of a path in pixels, and how many pieces it has: what stroking it costs, whatever
// the rectangle around it.
struct PathLength {
    fz_matrix ctm;
    fz_point start;
    fz_point last;
    double length;
    std::uint64_t pieces;
};

void AddTo(PathLength& path, float x, float y) {
    const fz_point next = fz_transform_point_xy(x, y, path.ctm);
    path.length += std::hypot(static_cast<double>(next.x - path.last.x), static_cast<double>(next.y - path.last.y));
    path.last = next;
    ++path.pieces;
}

const fz_path_walker kPathLength = {
    [](fz_context*, void* arg, float x, float y) {
        auto& path = *static_cast<PathLength*>(arg);
        path.start = path.last = fz_transform_point_xy(x, y, path.ctm);
        ++path.pieces;
    },
    [](fz_context*, void* arg, float x, float y) { AddTo(*static_cast<PathLength*>(arg), x, y); },
    // A curve is no longer than the lines between its points.
    [](fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
        auto& path = *static_cast<PathLength*>(arg);
        AddTo(path, x1, y1);
        AddTo(path, x2, y2);
        AddTo(path, x3, y3);
    },
    [](fz_context*, void* arg) {
        auto& path = *static_cast<PathLength*>(arg);
        path.length += std::hypot(static_cast<double>(path.start.x - path.last.x),
                                  static_cast<double>(path.start.y - path.last.y));
        path.last = path.start;
        ++path.pieces;
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Stroking costs the pixels along the path, its width and a pixel either side, but no more than
// the rectangle around it.
double StrokeArea(fz_context* ctx, Meter& meter, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm) {
    const double area = Visible(ctx, meter, fz_bound_path(ctx, path, stroke, ctm));
    PathLength length = {ctm, {0, 0}, {0, 0}, 0, 0};
    fz_walk_path(ctx, path, &kPathLength, &length);
    const double width = static_cast<double>(stroke->linewidth) * static_cast<double>(fz_matrix_expansion(ctm));
    const double along = (length.length + static_cast<double>(length.pieces)) * (std::fabs(width) + 2);
    return along >= 0 && along < area ? along : area;
}

// An image and its mask: the pixels they claim; answers what libjpeg holds outside the ledger to
// decode them.
std::size_t ChargeImage(fz_context* ctx, Meter& meter, fz_image* image, fz_matrix ctm, double weight) {
    Work& work = *meter.work;
    Charge(ctx, work, weight * Visible(ctx, meter, fz_transform_rect(fz_unit_rect, ctm)));
    std::uint64_t jpeg = 0;
    for (fz_image* part = image; part != nullptr; part = part->mask) {
        work.imagePixels +=
            static_cast<std::uint64_t>(std::max(part->w, 0)) * static_cast<std::uint64_t>(std::max(part->h, 0));
        fz_compressed_buffer* compressed = fz_compressed_image_buffer(ctx, part);
        if (compressed != nullptr && compressed->params.type == FZ_IMAGE_JPEG && compressed->buffer != nullptr) {
            unsigned char* data = nullptr;
            const std::size_t length = fz_buffer_storage(ctx, compressed->buffer, &data);
            jpeg += JpegScansBytes(data, length);
        }
    }
    if (work.imagePixels > kMaxPdfPageImagePixels) End(ctx, work, Ending::ImagePixels);
    if (jpeg > work.ledger->Room()) End(ctx, work, Ending::Memory);
    return static_cast<std::size_t>(jpeg);
}

// Charges the image, then draws it through `draw` with libjpeg's bytes held in the ledger while
// MuPDF decodes it, so that they count against the page's memory as MuPDF's own do. `draw` holds
// plain C data only, as in Draw.
template <typename DrawImage>
void PassImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, double weight, DrawImage draw) {
    Meter& meter = MeterOf(device);
    const std::size_t outside = ChargeImage(ctx, meter, image, ctm, weight);
    Ledger& ledger = *meter.work->ledger;
    ledger.used += outside;
    fz_try(ctx) draw(meter.target);
    fz_always(ctx) ledger.used -= outside;
    fz_catch(ctx) fz_rethrow(ctx);
}

void FillPath(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* colorspace, const float* colour, float alpha, fz_color_params params) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, Visible(ctx, meter, fz_bound_path(ctx, path, nullptr, ctm)));
    fz_fill_path(ctx, meter.target, path, evenOdd, ctm, colorspace, colour, alpha, params);
}

void StrokePath(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* colorspace, const float* colour, float alpha, fz_color_params params) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, StrokeArea(ctx, meter, path, stroke, ctm));
    fz_stroke_path(ctx, meter.target, path, stroke, ctm, colorspace, colour, alpha, params);
}

// A clip other than a rectangle is a mask of its own: made, drawn, and laid over what it clips
// when it ends; a rectangle only narrows what is drawn.
constexpr double kMaskWeight = 4;

// Whether a path is one rectangle along the axes of the page, as MuPDF tells it from its edges.
struct RectShape {
    fz_matrix ctm;
    fz_point corners[5];
    int count;
    bool other;
};

void AddCorner(RectShape& shape, float x, float y) {
    if (shape.count == 5) {
        shape.other = true;
        return;
    }
    shape.corners[shape.count++] = fz_transform_point_xy(x, y, shape.ctm);
}

const fz_path_walker kRectShape = {
    [](fz_context*, void* arg, float x, float y) {
        auto& shape = *static_cast<RectShape*>(arg);
        if (shape.count > 0) shape.other = true;
        AddCorner(shape, x, y);
    },
    [](fz_context*, void* arg, float x, float y) { AddCorner(*static_cast<RectShape*>(arg), x, y); },
    [](fz_context*, void* arg, float, float, float, float, float, float) {
        static_cast<RectShape*>(arg)->other = true;
    },
    [](fz_context*, void*) {},
    nullptr,
    nullptr,
    nullptr,
    [](fz_context*, void* arg, float x0, float y0, float x1, float y1) {
        auto& shape = *static_cast<RectShape*>(arg);
        if (shape.count > 0) shape.other = true;
        AddCorner(shape, x0, y0);
        AddCorner(shape, x1, y0);
        AddCorner(shape, x1, y1);
        AddCorner(shape, x0, y1);
    },
};

bool IsRectangle(fz_context* ctx, const fz_path* path, fz_matrix ctm) {
    RectShape shape = {ctm, {}, 0, false};
    fz_walk_path(ctx, path, &kRectShape, &shape);
    if (shape.other || shape.count < 4) return false;
    // Back to the start is no corner of its own.
    if (shape.count == 5 && (shape.corners[4].x != shape.corners[0].x || shape.corners[4].y != shape.corners[0].y)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const fz_point& a = shape.corners[i];
        const fz_point& b = shape.corners[(i + 1) % 4];
        if ((a.x != b.x) == (a.y != b.y)) return false;
    }
    return true;
}

void ClipPath(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect scissor) {
    Meter& meter = MeterOf(device);
    const double area = IsRectangle(ctx, path, ctm) ? 0 : Visible(ctx, meter, fz_bound_path(ctx, path, nullptr, ctm));
    Charge(ctx, *meter.work, kMaskWeight * area);
    fz_clip_path(ctx, meter.target, path, evenOdd, ctm, scissor);
}

void ClipStrokePath(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state* stroke,
                    fz_matrix ctm, fz_rect scissor) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, kMaskWeight * Visible(ctx, meter, fz_bound_path(ctx, path, stroke, ctm)));
    fz_clip_stroke_path(ctx, meter.target, path, stroke, ctm, scissor);
}

void FillText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm, fz_colorspace* colorspace,
              const float* colour, float alpha, fz_color_params params) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, Visible(ctx, meter, fz_bound_text(ctx, text, nullptr, ctm)));
    fz_fill_text(ctx, meter.target, text, ctm, colorspace, colour, alpha, params);
}

void StrokeText(fz_context* ctx, fz_device* device, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* colorspace, const float* colour, float alpha, fz_color_params params) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, Visible(ctx, meter, fz_bound_text(ctx, text, stroke, ctm)));
    fz_stroke_text(ctx, meter.target, text, stroke, ctm, colorspace, colour, alpha, params);
}

void ClipText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, kMaskWeight * Visible(ctx, meter, fz_bound_text(ctx, text, nullptr, ctm)));
    fz_clip_text(ctx, meter.target, text, ctm, scissor);
}

void ClipStrokeText(fz_context* ctx, fz_device* device, const fz_text* text, const fz_stroke_state* stroke,
                    fz_matrix ctm, fz_rect scissor) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, kMaskWeight * Visible(ctx, meter, fz_bound_text(ctx, text, stroke, ctm)));
    fz_clip_stroke_text(ctx, meter.target, text, stroke, ctm, scissor);
}

void IgnoreText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, 0);
    fz_ignore_text(ctx, meter.target, text, ctm);
}

void FillShade(fz_context* ctx, fz_device* device, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, Visible(ctx, meter, fz_bound_shade(ctx, shade, ctm)));
    fz_fill_shade(ctx, meter.target, shade, ctm, alpha, params);
}

void FillImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, float alpha,
               fz_color_params params) {
    PassImage(ctx, device, image, ctm, 1,
              [&](fz_device* target) { fz_fill_image(ctx, target, image, ctm, alpha, params); });
}

void FillImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, fz_colorspace* colorspace,
                   const float* colour, float alpha, fz_color_params params) {
    PassImage(ctx, device, image, ctm, 1, [&](fz_device* target) {
        fz_fill_image_mask(ctx, target, image, ctm, colorspace, colour, alpha, params);
    });
}

void ClipImageMask(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, fz_rect scissor) {
    PassImage(ctx, device, image, ctm, kMaskWeight,
              [&](fz_device* target) { fz_clip_image_mask(ctx, target, image, ctm, scissor); });
}

void PopClip(fz_context* ctx, fz_device* device) { fz_pop_clip(ctx, MeterOf(device).target); }

// A mask or a group is a layer of its own: made from what lies under it, drawn, and laid over it.
constexpr double kLayerWeight = 5;

void BeginMask(fz_context* ctx, fz_device* device, fz_rect area, int luminosity, fz_colorspace* colorspace,
               const float* colour, fz_color_params params) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, kLayerWeight * Visible(ctx, meter, area));
    fz_begin_mask(ctx, meter.target, area, luminosity, colorspace, colour, params);
}

void EndMask(fz_context* ctx, fz_device* device) { fz_end_mask(ctx, MeterOf(device).target); }

void BeginGroup(fz_context* ctx, fz_device* device, fz_rect area, fz_colorspace* colorspace, int isolated,
                int knockout, int blendmode, float alpha) {
    Meter& meter = MeterOf(device);
    Charge(ctx, *meter.work, kLayerWeight * Visible(ctx, meter, area));
    fz_begin_group(ctx, meter.target, area, colorspace, isolated, knockout, blendmode, alpha);
}

void EndGroup(fz_context* ctx, fz_device* device) { fz_end_group(ctx, MeterOf(device).target); }

// A pattern's cell is drawn once and copied over the area it fills: each copy is an operation.
int BeginTile(fz_context* ctx, fz_device* device, fz_rect area, fz_rect view, float xstep, float ystep,
              fz_matrix ctm, int id) {
    Meter& meter = MeterOf(device);
    const double across = std::ceil(static_cast<double>(area.x1 - area.x0) / std::fabs(static_cast<double>(xstep)));
    const double down = std::ceil(static_cast<double>(area.y1 - area.y0) / std::fabs(static_cast<double>(ystep)));
    const double cells = std::max(across, 1.0) * std::max(down, 1.0);
    const std::uint64_t copies = cells <= static_cast<double>(kMaxPdfPageOperations)
                                     ? static_cast<std::uint64_t>(cells)
                                     : kMaxPdfPageOperations + 1;
    Charge(ctx, *meter.work, Visible(ctx, meter, fz_transform_rect(area, ctm)), copies);
    return fz_begin_tile_id(ctx, meter.target, area, view, xstep, ystep, ctm, id);
}

void EndTile(fz_context* ctx, fz_device* device) { fz_end_tile(ctx, MeterOf(device).target); }

void RenderFlags(fz_context* ctx, fz_device* device, int set, int clear) {
    fz_render_flags(ctx, MeterOf(device).target, set, clear);
}

void SetDefaultColorspaces(fz_context* ctx, fz_device* device, fz_default_colorspaces* colorspaces) {
    fz_set_default_colorspaces(ctx, MeterOf(device).target, colorspaces);
}

void BeginLayer(fz_context* ctx, fz_device* device, const char* name) {
    fz_begin_layer(ctx, MeterOf(device).target, name);
}

void EndLayer(fz_context* ctx, fz_device* device) { fz_end_layer(ctx, MeterOf(device).target); }

fz_device* NewMeter(fz_context* ctx, fz_device* target, Work* work) {
    Meter* meter = fz_new_derived_device(ctx, Meter);
    meter->target = target;
    meter->work = work;
    fz_device& device = meter->super;
    device.fill_path = &FillPath;
    device.stroke_path = &StrokePath;
    device.clip_path = &ClipPath;
    device.clip_stroke_path = &ClipStrokePath;
    device.fill_text = &FillText;
    device.stroke_text = &StrokeText;
    device.clip_text = &ClipText;
    device.clip_stroke_text = &ClipStrokeText;
    device.ignore_text = &IgnoreText;
    device.fill_shade = &FillShade;
    device.fill_image = &FillImage;
    device.fill_image_mask = &FillImageMask;
    device.clip_image_mask = &ClipImageMask;
    device.pop_clip = &PopClip;
    device.begin_mask = &BeginMask;
    device.end_mask = &EndMask;
    device.begin_group = &BeginGroup;
    device.end_group = &EndGroup;
    device.begin_tile = &BeginTile;
    device.end_tile = &EndTile;
    device.render_flags = &RenderFlags;
    device.set_default_colorspaces = &SetDefaultColorspaces;
    device.begin_layer = &BeginLayer;
    device.end_layer = &EndLayer;
    return &device;
}

// --- processor time ---

// A backstop for the work that no drawing operation shows, such as a content stream of operators
// that draw nothing: one thread for the process looks at each page being rendered now and then,
// and ends a rendering once its thread has spent kMaxPdfPageSeconds of processor time on it.
class Watchdog {
public:
    struct Watch {
        clockid_t clock;
        std::uint64_t start;
        int* abort;
        std::atomic<bool> overtime{false};
    };

    // Never destroyed: its thread may look on while the process exits.
    static Watchdog& Instance() {
        static Watchdog* watchdog = new Watchdog;
        return *watchdog;
    }

    // Whether the page is watched; it is not when the thread cannot be had.
    bool Add(Watch& watch) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running) {
            try {
                std::thread(&Watchdog::Run, this).detach();
            } catch (...) {
                return false;
            }
            running = true;
        }
        watches.push_back(&watch);
        added.notify_one();
        return true;
    }

    void Remove(Watch& watch) {
        std::lock_guard<std::mutex> lock(mutex);
        watches.remove(&watch);
    }

    static bool Now(clockid_t clock, std::uint64_t& nanoseconds) {
        timespec now;
        if (clock_gettime(clock, &now) != 0) return false;
        nanoseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
        return true;
    }

private:
    void Run() {
        const std::uint64_t limit = static_cast<std::uint64_t>(kMaxPdfPageSeconds) * 1000000000u;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            added.wait(lock, [this] { return !watches.empty(); });
            added.wait_for(lock, std::chrono::milliseconds(100));
            for (Watch* watch : watches) {
                std::uint64_t now = 0;
                if (Now(watch->clock, now) && now - watch->start >= limit) {
                    watch->overtime = true;
                    __atomic_store_n(watch->abort, 1, __ATOMIC_RELAXED);
                }
            }
        }
    }

    std::mutex mutex;
    std::condition_variable added;
    std::list<Watch*> watches;
    bool running = false;
};

// Watches the calling thread while it lives.
class Watched {
public:
    explicit Watched(fz_cookie& cookie) {
        watch.abort = &cookie.abort;
        watched = pthread_getcpuclockid(pthread_self(), &watch.clock) == 0 &&
                  Watchdog::Now(watch.clock, watch.start) && Watchdog::Instance().Add(watch);
    }
    ~Watched() {
        if (watched) Watchdog::Instance().Remove(watch);
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;

    bool Overtime() const { return watch.overtime; }

private:
    Watchdog::Watch watch;
    bool watched = false;
};

// --- documents ---

std::string Ended(Ending ending, std::uint64_t renderBytes) {
    switch (ending) {
    case Ending::Operations:
        return "drawing it would pass the " + std::to_string(kMaxPdfPageOperations) +
               " drawing operations that a page may take.";
    case Ending::Painted:
        return "drawing it would pass the " + std::to_string(kMaxPdfPagePaintedPixels) +
               " pixels that a page may paint.";
    case Ending::ImagePixels:
        return "its images would pass the " + std::to_string(kMaxPdfPageImagePixels) +
               " pixels that a page may decode.";
    case Ending::Memory:
        return "rendering it would pass the " + std::to_string(renderBytes) + " bytes that the page may take.";
    case Ending::Time:
        return "rendering it would pass the " + std::to_string(kMaxPdfPageSeconds) +
               " seconds of processor time that a page may take.";
    default: return "it could not be rendered.";
    }
}

// How a page's rendering went, told by C-like code that MuPDF's errors may leave through.
struct Rendering {
    int failed = 0;
    int errors = 0;
};

// Draws `page` into `pixels` through the meter. Only plain C data lives in this frame, whose
// values after an error are those it had before fz_try.
void Draw(fz_context* ctx, fz_page* page, fz_matrix ctm, fz_irect box, unsigned char* pixels, Work& work,
          Rendering& rendering) {
    fz_pixmap* target = nullptr;
    fz_device* draw = nullptr;
    fz_device* meter = nullptr;
    fz_var(target);
    fz_var(draw);
    fz_var(meter);
    fz_try(ctx) {
        target = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_rgb(ctx), box, nullptr, 0, pixels);
        fz_clear_pixmap_with_value(ctx, target, 255);
        draw = fz_new_draw_device(ctx, fz_identity, target);
        meter = NewMeter(ctx, draw, &work);
        fz_run_page(ctx, page, meter, ctm, work.cookie);
        fz_close_device(ctx, draw);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, meter);
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, target);
    }
    fz_catch(ctx) rendering.failed = 1;
    rendering.errors = work.cookie->errors;
}

class PdfReader {
public:
    PdfReader() {
        allocator.user = &ledger;
        allocator.malloc = &LedgerAllocate;
        allocator.realloc = &LedgerReallocate;
        allocator.free = &LedgerFree;
    }

    ~PdfReader() {
        if (ctx == nullptr) return;
        pdf_drop_document(ctx, document);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
        fz_drop_context(ctx);
    }

    PdfReader(const PdfReader&) = delete;
    PdfReader& operator=(const PdfReader&) = delete;

    Outcome Open(const unsigned char* bytes, std::size_t length) {
        ledger.limit = kOpenBytes;
        ctx = fz_new_context(&allocator, nullptr, FZ_STORE_DEFAULT);
        if (ctx == nullptr) return {EC_NO_MEMORY, "Not enough memory to read the PDF document.", 0};
        // MuPDF prints its complaints about damaged documents; the outcome reports them instead.
        fz_set_warning_callback(ctx, &IgnoreMessage, nullptr);
        fz_set_error_callback(ctx, &IgnoreMessage, nullptr);
        int count = 0;
        int locked = 0;
        if (!OpenDocument(bytes, length, count, locked)) {
            return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is damaged.", 0};
        }
        if (locked) return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it is encrypted.", 0};
        if (count < 1) return {EC_IMAGE_READ_FAILED, "Failed to read the PDF document: it holds no page.", 0};
        return {0, "", count};
    }

    // Renders page `index` at `dpi`, unless it would be larger than a page may be or does not fit
    // what is left of the budget; a page whose rendering passes a bound ends with an error naming it.
    Page ReadPage(int index, int dpi, Budget& budget) {
        const std::string which = "Failed to read page " + std::to_string(index + 1) + " of the PDF document: ";
        if (StopRequested(budget)) return Stopped(which);
        // What the previous page left cached goes, so that each page is measured on its own.
        fz_empty_store(ctx);
        const std::size_t before = ledger.used;
        ledger.limit = before + kOpenBytes;
        ledger.refused = false;
        fz_cookie cookie;
        std::memset(&cookie, 0, sizeof cookie);
        const Watched watched(cookie);
        Loaded loaded;
        if (!LoadPage(index, dpi, loaded)) return Failed(EC_IMAGE_READ_FAILED, which + "the page is damaged.");
        const std::unique_ptr<fz_page, PageDrop> page(loaded.page, PageDrop{ctx});
        // The rendered size, told before anything is rendered: the crop box at the resolution,
        // turned with the page.
        const double width = static_cast<double>(loaded.bounds.x1) - loaded.bounds.x0;
        const double height = static_cast<double>(loaded.bounds.y1) - loaded.bounds.y0;
        const std::string tooLarge = which + "it is too large at " + std::to_string(dpi) + " dpi.";
        if (!(width > 0 && height > 0)) return Failed(EC_IMAGE_READ_FAILED, which + "the page has no size.");
        if (!(width < 1e9 && height < 1e9)) return Failed(EC_IMAGE_READ_FAILED, tooLarge);
        const fz_irect box = fz_round_rect(loaded.bounds);
        const int columns = box.x1 - box.x0;
        const int rows = box.y1 - box.y0;
        if (columns < 1 || rows < 1) return Failed(EC_IMAGE_READ_FAILED, which + "the page has no size.");
        if (!SizeFits(columns, rows)) return Failed(EC_IMAGE_READ_FAILED, tooLarge);
        const std::uint64_t count = std::uint64_t(columns) * std::uint64_t(rows);
        // Admitted by its own pixels; the ledger then holds the rendering to what is left of the
        // budget, and to what a page may take.
        Page refused;
        if (!Admit(budget, count, 3, 0, which, refused)) return refused;
        const std::uint64_t renderBytes = RenderBytes(count);
        const std::uint64_t room = std::min(budget.bytes, renderBytes);
        Pixels pixels;
        if (!pixels.Allocate(columns, rows, 3)) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the PDF document.");
        }
        ledger.limit = before + static_cast<std::size_t>(room);
        // The page's own pixels are the caller's, and openjpeg's bytes its own: both are held in the
        // ledger while the page is drawn.
        const std::size_t outside =
            pixels.Length() + static_cast<std::size_t>(LargestJpxBytes(ctx, document, index));
        Work work;
        work.budget = &budget;
        work.cookie = &cookie;
        work.ledger = &ledger;
        work.page = fz_rect_from_irect(box);
        Rendering rendering;
        if (outside > ledger.Room()) {
            work.ending = Ending::Memory;
        } else {
            ledger.used += outside;
            Draw(ctx, page.get(), loaded.ctm, box, pixels.Data(), work, rendering);
            ledger.used -= outside;
        }
        if (watched.Overtime() && work.ending == Ending::None) work.ending = Ending::Time;
        if (work.ending == Ending::None && ledger.refused && (rendering.failed || rendering.errors > 0)) {
            work.ending = Ending::Memory;
        }
        if (work.ending == Ending::Stopped) return Stopped(which);
        if (work.ending == Ending::Memory && room < renderBytes) {
            // More than the budget has left, but no more than a page may take: it may be read once
            // there is room.
            refused = Failed(EC_IMAGE_READ_FAILED, which + "with the pages before it, it would pass the " +
                                                       std::to_string(standin::kMaxCaptureBytes) +
                                                       " bytes that one capture may hold.");
            refused.pastByteBudget = true;
            return refused;
        }
        if (work.ending != Ending::None) return Failed(EC_IMAGE_READ_FAILED, which + Ended(work.ending, renderBytes));
        if (rendering.failed) return Failed(EC_IMAGE_READ_FAILED, which + "it could not be rendered.");
        return pixels.ToPage();
    }

private:
    struct PageDrop {
        fz_context* ctx;
        void operator()(fz_page* page) const { fz_drop_page(ctx, page); }
    };

    struct Loaded {
        fz_page* page = nullptr;
        fz_matrix ctm = fz_identity;
        fz_rect bounds = fz_empty_rect;
    };

    // Plain C data only, as in Draw.
    bool OpenDocument(const unsigned char* bytes, std::size_t length, int& count, int& locked) {
        int opened = 0;
        fz_var(opened);
        fz_try(ctx) {
            buffer = fz_new_buffer_from_shared_data(ctx, bytes, length);
            stream = fz_open_buffer(ctx, buffer);
            document = pdf_open_document_with_stream(ctx, stream);
            locked = pdf_needs_password(ctx, document);
            count = locked ? 0 : pdf_count_pages(ctx, document);
            opened = 1;
        }
        fz_catch(ctx) opened = 0;
        return opened != 0;
    }

    bool LoadPage(int index, int dpi, Loaded& loaded) {
        int read = 0;
        fz_var(read);
        fz_try(ctx) {
            loaded.page = fz_load_page(ctx, &document->super, index);
            loaded.ctm = fz_scale(static_cast<float>(dpi) / 72.0f, static_cast<float>(dpi) / 72.0f);
            loaded.bounds = fz_transform_rect(fz_bound_page(ctx, loaded.page), loaded.ctm);
            read = 1;
        }
        fz_catch(ctx) read = 0;
        if (!read && loaded.page != nullptr) {
            fz_drop_page(ctx, loaded.page);
            loaded.page = nullptr;
        }
        return read != 0;
    }

    Ledger ledger;
    fz_alloc_context allocator;
    fz_context* ctx = nullptr;
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    pdf_document* document = nullptr;
};

class PdfDocument final : public Document::Reader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) { return reader.Open(bytes, length); }
    Page Read(int index, int pdfDpi, Budget& budget) override {
        return reader.ReadPage(index, std::max(pdfDpi, 1), budget);
    }

private:
    PdfReader reader;
};

} // namespace

std::unique_ptr<Document::Reader> OpenPdf(const unsigned char* bytes, std::size_t length, Outcome& opened) {
    auto pdf = std::make_unique<PdfDocument>();
    opened = pdf->Open(bytes, length);
    if (opened.code != 0) return nullptr;
    return pdf;
}

} // namespace codec
} // namespace zembrix
