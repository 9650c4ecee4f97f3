// JPEG: libjpeg, whose errors leave through longjmp. An image is refused from its header when it
// is larger than a page may be or, with the coefficients one of several scans keeps, does not fit the
// budget; its scans are bounded (below); a file that ends before its image does, or whose data
// does, is refused.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "DecoderCommon.h"

namespace zembrix {
namespace codec {

static_assert(kMaxJpegSide == JPEG_MAX_DIMENSION, "the sides libjpeg takes");

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Left because the budget asked for a stop.
    bool stopped = false;
};

[[noreturn]] void LeaveOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about damaged data are not printed and the decoder goes on as it can, except where
// the data ends before the image does, where libjpeg would make the rest of the image up: the file
// ends early (truncated), or a scan's data meets a marker while the file goes on (damaged). A
// file cut short is told first, before the marker that libjpeg puts at its end.
void OnJpegMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, code == JWRN_JPEG_EOF ? "it is truncated" : "it is damaged");
    std::longjmp(errors->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

// A file of many scans (a progressive one, above all) is read whole before its first row comes
// out, and each scan walks every block of its components again, however few bytes it holds: a
// scan repeated thousands of times costs minutes. The scans are bounded in number, as libjpeg-
// turbo's own tools bound them, and in the blocks they walk together: 64 times the image's blocks
// (a scan for each coefficient of each component), and at most some 67 million, a few seconds,
// twice what the usual scans of a colour image of the most pixels take.
constexpr int kMaxJpegScans = 500;
constexpr std::uint64_t kMaxJpegScanWalks = 64;
constexpr std::uint64_t kMaxJpegScanBlocks = std::uint64_t{1} << 26;

// libjpeg reports its progress after each row read, and after each row of blocks that a scan brings
// in; there the scans are counted and the budget is asked whether to stop.
struct JpegProgress {
    jpeg_progress_mgr manager;
    const Budget* budget;
    // The last scan counted, the blocks of the scans so far, and how many they may reach.
    int scan;
    std::uint64_t blocks;
    std::uint64_t maxBlocks;
};

// Only plain C data lives in these frames, so the longjmp skips no destructor.
void OnJpegProgress(j_common_ptr common) {
    auto* progress = reinterpret_cast<JpegProgress*>(common->progress);
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    const auto info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number != progress->scan) {
        progress->scan = info->input_scan_number;
        if (progress->scan > kMaxJpegScans) {
            std::snprintf(errors->message, sizeof errors->message,
                          "it has more than the %d scans that an image may have", kMaxJpegScans);
            std::longjmp(errors->jump, 1);
        }
        for (int index = 0; index < info->comps_in_scan; ++index) {
            const jpeg_component_info* component = info->cur_comp_info[index];
            progress->blocks += std::uint64_t{component->width_in_blocks} * component->height_in_blocks;
        }
        if (progress->blocks > progress->maxBlocks) {
            std::snprintf(errors->message, sizeof errors->message,
                          "its scans would decode more than the %llu blocks of 8x8 pixels that the scans of this image "
                          "may decode together",
                          static_cast<unsigned long long>(progress->maxBlocks));
            std::longjmp(errors->jump, 1);
        }
    }
    if (!StopRequested(*progress->budget)) return;
    errors->stopped = true;
    std::snprintf(errors->message, sizeof errors->message, "reading was stopped");
    std::longjmp(errors->jump, 1);
}

// A row of C, M, Y, K as R, G, B. Adobe's files (those with its APP14 marker) store ink inverted,
// 255 for none; others store it as it is, 255 for full.
void InkToRgb(const JSAMPLE* ink, JSAMPLE* rgb, JDIMENSION width, bool inverted) {
    // The light that an ink lets through, 255 where there is none.
    const auto light = [inverted](JSAMPLE value) -> unsigned { return inverted ? value : 255u - value; };
    for (JDIMENSION x = 0; x < width; ++x, ink += 4) {
        // Cyan takes red, magenta green, yellow blue, and black a share of each.
        const unsigned black = light(ink[3]);
        for (int c = 0; c < 3; ++c) *rgb++ = static_cast<JSAMPLE>((light(ink[c]) * black + 127) / 255);
    }
}

// What the decoder answers besides the pixels; kept outside the frame that longjmp returns to.
struct JpegOutcome {
    int code = 0;
    const char* failure = nullptr;
    // The bytes of its pixels, when they did not fit the budget.
    bool pastBudget = false;
    bool cutShort = false;
};

// Only plain C data lives in this frame, so a longjmp out of libjpeg skips no destructor.
void DecodeJpegInto(const unsigned char* bytes, unsigned long length, Budget* budget, Pixels* pixels,
                    JpegOutcome* outcome, JpegErrors* errors, JpegProgress* progress) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = &LeaveOnJpegError;
    errors->manager.emit_message = &OnJpegMessage;
    errors->manager.output_message = &IgnoreJpegMessage;
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = errors->message;
        outcome->cutShort = errors->stopped;
        return;
    }
    jpeg_create_decompress(&info);
    progress->manager.progress_monitor = &OnJpegProgress;
    progress->budget = budget;
    info.progress = &progress->manager;
    jpeg_mem_src(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    std::uint64_t imageBlocks = 0;
    for (int index = 0; index < info.num_components; ++index) {
        imageBlocks += std::uint64_t{info.comp_info[index].width_in_blocks} * info.comp_info[index].height_in_blocks;
    }
    progress->maxBlocks = std::min(kMaxJpegScanBlocks, kMaxJpegScanWalks * imageBlocks);
    // Refused before the decoder starts: a progressive image gets a buffer for the whole image
    // there, which a few hundred bytes of header can make as large as they claim.
    if (!SizeFits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it is too large";
        return;
    }
    // Ink (CMYK, and YCCK, which libjpeg turns into CMYK) is read a row at a time in four channels
    // and converted to R, G, B.
    const bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_RGB;
    const std::uint64_t channels = info.out_color_space == JCS_GRAYSCALE ? 1 : 3;
    const std::uint64_t count = std::uint64_t{info.image_width} * info.image_height;
    // An image of several scans (a progressive one, or one of a scan for each component) keeps the
    // coefficients of the whole image, two bytes each, besides.
    const std::uint64_t coefficients =
        jpeg_has_multiple_scans(&info) ? count * static_cast<std::uint64_t>(info.num_components) * 2 : 0;
    const std::uint64_t inkRow = ink ? std::uint64_t{info.image_width} * 4 : 0;
    if (count * channels + coefficients + inkRow > budget->bytes) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it does not fit what is left of the budget";
        outcome->pastBudget = true;
        return;
    }
    jpeg_start_decompress(&info);
    if (!SizeFits(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_IMAGE_READ_FAILED;
        outcome->failure = "it is too large";
        return;
    }
    if (!pixels->Allocate(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                          ink ? 3 : info.output_components)) {
        jpeg_destroy_decompress(&info);
        outcome->code = EC_NO_MEMORY;
        outcome->failure = "not enough memory";
        return;
    }
    // Freed with the decompressor.
    JSAMPARRAY inkRows = ink ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                         info.output_width * 4, 1)
                             : nullptr;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->Data() + static_cast<std::size_t>(info.output_scanline) *
                                            static_cast<std::size_t>(pixels->Stride());
        if (!ink) {
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, inkRows, 1);
        InkToRgb(inkRows[0], row, info.output_width, info.saw_Adobe_marker != FALSE);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

} // namespace

Page DecodeJpeg(const unsigned char* bytes, std::size_t length, Budget& budget) {
    if (length > std::numeric_limits<unsigned long>::max()) {
        return Failed(EC_IMAGE_READ_FAILED, "Failed to read the JPEG image: it is too large.");
    }
    Pixels pixels;
    JpegOutcome outcome;
    JpegErrors errors;
    JpegProgress progress{};
    DecodeJpegInto(bytes, static_cast<unsigned long>(length), &budget, &pixels, &outcome, &errors, &progress);
    if (outcome.code != 0) {
        Page failed = Failed(outcome.code, std::string("Failed to read the JPEG image: ") + outcome.failure + ".");
        failed.pastByteBudget = outcome.pastBudget;
        failed.cutShort = outcome.cutShort;
        return failed;
    }
    return pixels.ToPage();
}

} // namespace codec
} // namespace zembrix
