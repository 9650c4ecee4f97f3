/*
 * Estimates the bytes that libjpeg and openjpeg allocate for themselves while decoding, by reading
 * only image headers. JpegScansBytes runs libjpeg's header parse over a buffer and sums the
 * whole-image coefficient buffer of a multi-scan JPEG. LargestJpxBytes walks a page's resources
 * and annotations, reads the start of each JPEG 2000 image stream through MuPDF, and keeps the
 * largest size that JpxBytes reads from openjpeg's header. An error in either library yields 0,
 * never a thrown error.
 */
#include "ForeignBytes.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <jpeglib.h>
#include <openjpeg.h>

namespace zembrix {
namespace renderer {

namespace {

// manager must stay the first member, because LeaveJpegHeader casts the err pointer that libjpeg
// passes back to the whole struct to reach jump.
struct JpegHeaderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's error_exit, which would otherwise end the process, with a jump back to the
// setjmp in JpegScansBytes.
[[noreturn]] void LeaveJpegHeader(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegHeaderErrors*>(info->err)->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr, int) {}

} // namespace

// Only plain C data lives in this frame, so a longjmp out of libjpeg skips no destructor.
std::uint64_t JpegScansBytes(const unsigned char* bytes, std::size_t length) {
    jpeg_decompress_struct info;
    JpegHeaderErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &LeaveJpegHeader;
    errors.manager.emit_message = &IgnoreJpegMessage;
    // Any error while reading the header lands here, so the decompressor is destroyed and the
    // image counts as 0 bytes.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    // jpeg_mem_src takes an unsigned long, so a longer buffer is clamped, not wrapped.
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(std::min<std::size_t>(length, ULONG_MAX)));
    // With require_image TRUE, a stream that holds only tables is an error and so yields 0.
    jpeg_read_header(&info, TRUE);
    std::uint64_t coefficients = 0;
    // Only a multi-scan image keeps every block's coefficients at once, so a single-scan image
    // adds nothing.
    if (jpeg_has_multiple_scans(&info)) {
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& component = info.comp_info[c];
            // Block counts are rounded up to whole MCUs. A component 11 blocks wide with
            // h_samp_factor 2 gives 12, and 7 blocks high with v_samp_factor 2 gives 8. That
            // component adds 96 blocks of sizeof(JBLOCK) bytes.
            const auto up = [](std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; };
            coefficients += up(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
                            up(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor)) *
                            sizeof(JBLOCK);
        }
    }
    jpeg_destroy_decompress(&info);
    return coefficients;
}

namespace {

// --- JPEG 2000 images ---

// MuPDF decodes a JPEG 2000 image whole, through openjpeg and outside the ledger, as the page's
// interpreter loads it, before any drawing operation shows it: what it takes is told from the
// images that the page's resources and annotations hold, before the page is drawn.

struct JpxSource {
    const unsigned char* bytes;
    std::size_t length;
    std::size_t at;
};

// Gives openjpeg up to count bytes from the buffer. At the end it returns (OPJ_SIZE_T)-1, which is
// openjpeg's end-of-stream signal.
OPJ_SIZE_T ReadJpx(void* buffer, OPJ_SIZE_T count, void* data) {
    auto& source = *static_cast<JpxSource*>(data);
    const std::size_t left = source.length - source.at;
    if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t taken = std::min<std::size_t>(count, left);
    std::memcpy(buffer, source.bytes + source.at, taken);
    source.at += taken;
    return taken;
}

// A negative skip, or one past the end, fails with -1 and leaves the position unchanged.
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
    // The format comes from which of these two signatures the buffer begins with. If it matches
    // neither, the result is 0 and openjpeg is never called.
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
            // The min keeps an inverted extent at 0 instead of letting it wrap: x0 10 and x1 4
            // gives 4 - 4 = 0.
            const std::uint64_t width = image->x1 - std::min(image->x0, image->x1);
            const std::uint64_t height = image->y1 - std::min(image->y0, image->y1);
            const std::uint64_t samples = width * height;
            // Four bytes per sample per component. For example, 1000 by 800 with 3 components
            // gives 800000 × 3 × 4 = 9600000.
            bytes = samples * image->numcomps * 4;
        }
        opj_image_destroy(image);
    }
    // Each handle is destroyed only if it was created, so a failure in either leaves nothing held.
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
    // fz_var keeps both values valid across the longjmp that fz_try takes when MuPDF throws.
    fz_var(stream);
    fz_var(read);
    fz_try(ctx) {
        stream = pdf_open_stream(ctx, image);
        read = fz_read(ctx, stream, head, kJpxHeadBytes);
    }
    fz_always(ctx) fz_drop_stream(ctx, stream);
    // If the stream cannot be opened or read, the result is 0 bytes, which JpxBytes answers with
    // 0.
    fz_catch(ctx) read = 0;
    return read;
}

} // namespace

std::uint64_t LargestJpxBytes(fz_context* ctx, pdf_obj* page) {
    if (page == nullptr) return 0;
    // Resources may be inherited from an ancestor in the page tree, while annotations come only
    // from the page itself.
    std::vector<pdf_obj*> pending = {pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)),
                                     pdf_dict_get(ctx, page, PDF_NAME(Annots))};
    std::unordered_set<int> seen;
    std::vector<unsigned char> head;
    std::uint64_t largest = 0;
    std::size_t walked = 0;
    // walked counts objects taken off the stack, not objects pushed, so pending can grow past the
    // cap. After 65536 objects, the rest are left unread.
    while (!pending.empty() && walked < kMaxWalkedObjects) {
        pdf_obj* object = pending.back();
        pending.pop_back();
        if (object == nullptr) continue;
        // An indirect object is visited only once, by its number, which ends cycles and repeats of
        // shared resources. Direct objects are not recorded.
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
                // The Parent and P entries point back up, so they are not followed.
                if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(P))) continue;
                pending.push_back(pdf_dict_get_val(ctx, object, i));
            }
        }
    }
    return largest;
}

} // namespace renderer
} // namespace zembrix
