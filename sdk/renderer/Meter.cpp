/*
 * Interposes a counting fz_device between MuPDF's interpreter and the drawing device. Each
 * callback estimates the pixels its operation touches, clipped to the current scissor and the
 * page, and charges that plus one operation (or a tile's copies) to the shared Work; only then
 * does it hand the call to target. Clips, masks and groups are charged at a weight over their
 * area. Images also add their decoded pixel count and the bytes libjpeg will hold, and a stroke's
 * cost is bounded by its path length. When a bound is passed, End records the first Ending, sets
 * the cookie's abort flag and throws, so the call never reaches target, and EndingText turns the
 * recorded Ending into the caller's message.
 */
#include "Meter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "ForeignBytes.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace renderer {

namespace {

using standin::kMaxPdfPageImagePixels;
using standin::kMaxPdfPageOperations;
using standin::kMaxPdfPagePaintedPixels;


// Ends the rendering: the interpreter's error leaves through MuPDF's frames, and the cookie stops
// whatever runs on.
[[noreturn]] void End(fz_context* ctx, Work& work, Ending ending) {
    // Only the first cause is recorded; a second End during the same rendering leaves work.ending
    // as it was.
    if (work.ending == Ending::None) work.ending = ending;
    // An atomic store, because the cookie is a flag that other code may read while this rendering
    // runs.
    __atomic_store_n(&work.cookie->abort, 1, __ATOMIC_RELAXED);
    // The message is the fixed kEndedMessage, passed through "%s" so it is never read as a format.
    fz_throw(ctx, FZ_ERROR_ABORT, "%s", kEndedMessage);
}

// Counts `operations` drawing operations that paint `area` pixels; ends the rendering past a bound.
void Charge(fz_context* ctx, Work& work, double area, std::uint64_t operations = 1) {
    work.operations += operations;
    work.painted += area;
    // Totals are added before the tests, so the rendering ends on the operation that first passes
    // a bound. Operations are tested before painted pixels, so a call that passes both ends as
    // Ending::Operations.
    if (work.operations > kMaxPdfPageOperations) End(ctx, work, Ending::Operations);
    if (work.painted > static_cast<double>(kMaxPdfPagePaintedPixels)) End(ctx, work, Ending::Painted);
}

// The device that counts: it hands each operation on to MuPDF's drawing device once it is paid for.
struct Meter {
    // First member, so a Meter and its fz_device share one address, which MeterOf relies on.
    fz_device super;
    // The drawing device that every paid-for call is handed to.
    fz_device* target;
    // The page's shared totals and bounds; the meter never frees it.
    Work* work;
};

// Valid only for devices made by NewMeter, whose fz_device is the first member of a Meter.
Meter& MeterOf(fz_device* device) { return *reinterpret_cast<Meter*>(device); }

// The pixels of `rect` (in pixels) that fall on the page and within the clips.
double Visible(fz_context* ctx, Meter& meter, fz_rect rect) {
    // The scissor is the box of the clips currently pushed on this device, so drawing hidden by a
    // rectangular clip costs nothing.
    rect = fz_intersect_rect(rect, fz_device_current_scissor(ctx, &meter.super));
    rect = fz_intersect_rect(rect, meter.work->page);
    const double page = static_cast<double>(meter.work->page.x1 - meter.work->page.x0) *
                        static_cast<double>(meter.work->page.y1 - meter.work->page.y0);
    // An empty intersection (off the page or outside the clips) costs no pixels, though Charge
    // still counts the operation.
    if (fz_is_empty_rect(rect)) return 0;
    // A NaN area fails both comparisons below and is charged as the whole page, for example 480000
    // on a 600 by 800 page.
    const double area = static_cast<double>(rect.x1 - rect.x0) * static_cast<double>(rect.y1 - rect.y0);
    // A rectangle of no number costs the page.
    return area >= 0 && area <= page ? area : page;
}

// The length of a path in pixels, and how many pieces it has: what stroking it costs, whatever
// the rectangle around it.
struct PathLength {
    // Points are transformed into device pixels, so the length is measured where it is painted.
    fz_matrix ctm;
    // The point of the last moveto, which closepath returns to.
    fz_point start;
    fz_point last;
    double length;
    // Each moveto, line segment and closepath counts one, so even a piece of zero length costs a
    // run of one pixel in StrokeArea.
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
        // A moveto adds no length; it starts a new subpath, resetting both start and last.
        path.start = path.last = fz_transform_point_xy(x, y, path.ctm);
        ++path.pieces;
    },
    [](fz_context*, void* arg, float x, float y) { AddTo(*static_cast<PathLength*>(arg), x, y); },
    // A curve is no longer than the lines between its points.
    [](fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3) {
        auto& path = *static_cast<PathLength*>(arg);
        // Each curve counts as three pieces, one per segment of its control polygon.
        AddTo(path, x1, y1);
        AddTo(path, x2, y2);
        AddTo(path, x3, y3);
    },
    [](fz_context*, void* arg) {
        auto& path = *static_cast<PathLength*>(arg);
        // Closing adds the segment back to the subpath's start and leaves last there for any
        // following lineto.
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
    // The running totals start at zero; start and last are set by the path's first moveto.
    PathLength length = {ctm, {0, 0}, {0, 0}, 0, 0};
    fz_walk_path(ctx, path, &kPathLength, &length);
    // fz_matrix_expansion scales the line width into pixels as the ctm does.
    const double width = static_cast<double>(stroke->linewidth) * static_cast<double>(fz_matrix_expansion(ctm));
    // Example: a 100-pixel line drawn as a moveto and a lineto (2 pieces) with width 1 costs (100
    // + 2) * (1 + 2) = 306 pixels.
    const double along = (length.length + static_cast<double>(length.pieces)) * (std::fabs(width) + 2);
    // A NaN estimate, or one at least the visible box, falls back to that box: a long thin
    // diagonal costs its run and a dense scribble its box.
    return along >= 0 && along < area ? along : area;
}

// An image and its mask: the pixels they claim; answers what libjpeg holds outside the ledger to
// decode them.
std::size_t ChargeImage(fz_context* ctx, Meter& meter, fz_image* image, fz_matrix ctm, double weight) {
    Work& work = *meter.work;
    // The unit square under ctm is where the image lands; weight is kMaskWeight for a clip mask,
    // otherwise 1.
    Charge(ctx, work, weight * Visible(ctx, meter, fz_transform_rect(fz_unit_rect, ctm)));
    std::uint64_t jpeg = 0;
    // Walks the image and its chain of masks, each counting its own pixels and compressed bytes.
    for (fz_image* part = image; part != nullptr; part = part->mask) {
        // Negative sizes count as zero. The total grows over every image of the page, not just
        // this one.
        work.imagePixels +=
            static_cast<std::uint64_t>(std::max(part->w, 0)) * static_cast<std::uint64_t>(std::max(part->h, 0));
        fz_compressed_buffer* compressed = fz_compressed_image_buffer(ctx, part);
        // Only JPEG-compressed parts with a buffer are measured for libjpeg's own memory.
        if (compressed != nullptr && compressed->params.type == FZ_IMAGE_JPEG && compressed->buffer != nullptr) {
            unsigned char* data = nullptr;
            const std::size_t length = fz_buffer_storage(ctx, compressed->buffer, &data);
            jpeg += JpegScansBytes(data, length);
        }
    }
    // These tests follow Charge, so a page can end on Operations or Painted before its image
    // pixels are weighed.
    if (work.imagePixels > kMaxPdfPageImagePixels) End(ctx, work, Ending::ImagePixels);
    // Room is what the ledger still allows; bytes that do not fit end the rendering before MuPDF
    // starts decoding.
    if (jpeg > work.ledger->Room()) End(ctx, work, Ending::Memory);
    return static_cast<std::size_t>(jpeg);
}

// Charges the image, then draws it through `draw` with libjpeg's bytes held in the ledger while
// MuPDF decodes it, so that they count against the page's memory as MuPDF's own do. `draw` holds
// plain C data only, as in Draw.
template <typename DrawImage>
void PassImage(fz_context* ctx, fz_device* device, fz_image* image, fz_matrix ctm, double weight, DrawImage draw) {
    Meter& meter = MeterOf(device);
    // ChargeImage may throw through End before the ledger is touched, so nothing needs undoing
    // then.
    const std::size_t outside = ChargeImage(ctx, meter, image, ctm, weight);
    Ledger& ledger = *meter.work->ledger;
    // Held only for the call into target: fz_always takes the bytes off again whether drawing
    // returned or threw, and the error is passed on.
    ledger.used += outside;
    fz_try(ctx) draw(meter.target);
    fz_always(ctx) ledger.used -= outside;
    fz_catch(ctx) fz_rethrow(ctx);
}

void FillPath(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* colorspace, const float* colour, float alpha, fz_color_params params) {
    Meter& meter = MeterOf(device);
    // A fill costs the visible box of the path; with no stroke state, no line width widens it.
    Charge(ctx, *meter.work, Visible(ctx, meter, fz_bound_path(ctx, path, nullptr, ctm)));
    fz_fill_path(ctx, meter.target, path, evenOdd, ctm, colorspace, colour, alpha, params);
}

void StrokePath(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                fz_colorspace* colorspace, const float* colour, float alpha, fz_color_params params) {
    Meter& meter = MeterOf(device);
    // Priced by StrokeArea: the smaller of the run along the path and its visible box.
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
    // A path of more than five points cannot be one rectangle. Extra points are marked, not
    // stored, so corners never overflows.
    if (shape.count == 5) {
        shape.other = true;
        return;
    }
    shape.corners[shape.count++] = fz_transform_point_xy(x, y, shape.ctm);
}

const fz_path_walker kRectShape = {
    [](fz_context*, void* arg, float x, float y) {
        auto& shape = *static_cast<RectShape*>(arg);
        // A second moveto starts a second subpath, which is not one rectangle.
        if (shape.count > 0) shape.other = true;
        AddCorner(shape, x, y);
    },
    [](fz_context*, void* arg, float x, float y) { AddCorner(*static_cast<RectShape*>(arg), x, y); },
    [](fz_context*, void* arg, float, float, float, float, float, float) {
        // Any curve makes the shape other than a rectangle.
        static_cast<RectShape*>(arg)->other = true;
    },
    [](fz_context*, void*) {},
    nullptr,
    nullptr,
    nullptr,
    [](fz_context*, void* arg, float x0, float y0, float x1, float y1) {
        auto& shape = *static_cast<RectShape*>(arg);
        // A rectto after other points is a second subpath. Its corners run x0,y0 then x1,y0, x1,y1
        // and x0,y1.
        if (shape.count > 0) shape.other = true;
        AddCorner(shape, x0, y0);
        AddCorner(shape, x1, y0);
        AddCorner(shape, x1, y1);
        AddCorner(shape, x0, y1);
    },
};

bool IsRectangle(fz_context* ctx, const fz_path* path, fz_matrix ctm) {
    // Example: moveto (0,0), lineto (10,0), (10,5), (0,5), then closepath gives four corners and
    // passes; a lineto back to (0,0) instead gives a fifth corner equal to the first.
    RectShape shape = {ctm, {}, 0, false};
    fz_walk_path(ctx, path, &kRectShape, &shape);
    if (shape.other || shape.count < 4) return false;
    // Back to the start is no corner of its own.
    if (shape.count == 5 && (shape.corners[4].x != shape.corners[0].x || shape.corners[4].y != shape.corners[0].y)) {
        return false;
    }
    // Each of the four edges must change exactly one coordinate. An edge changing both is slanted,
    // and one changing neither puts two corners at one point; either is refused.
    for (int i = 0; i < 4; ++i) {
        const fz_point& a = shape.corners[i];
        const fz_point& b = shape.corners[(i + 1) % 4];
        if ((a.x != b.x) == (a.y != b.y)) return false;
    }
    return true;
}

void ClipPath(fz_context* ctx, fz_device* device, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect scissor) {
    Meter& meter = MeterOf(device);
    // A rectangular clip only narrows the scissor and is charged as one operation with no pixels;
    // any other pays kMaskWeight times its visible box.
    const double area = IsRectangle(ctx, path, ctm) ? 0 : Visible(ctx, meter, fz_bound_path(ctx, path, nullptr, ctm));
    Charge(ctx, *meter.work, kMaskWeight * area);
    fz_clip_path(ctx, meter.target, path, evenOdd, ctm, scissor);
}

void ClipStrokePath(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state* stroke,
                    fz_matrix ctm, fz_rect scissor) {
    Meter& meter = MeterOf(device);
    // A stroked clip is always charged as a mask, even when its path is a rectangle.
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
    // Invisible text paints nothing but still counts as one operation.
    Charge(ctx, *meter.work, 0);
    fz_ignore_text(ctx, meter.target, text, ctm);
}

void FillShade(fz_context* ctx, fz_device* device, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
    Meter& meter = MeterOf(device);
    // A shading's box may be unbounded; Visible caps it at the page.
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
    // An image used as a clip pays kMaskWeight on its area plus the same decode costs as a drawn
    // image.
    PassImage(ctx, device, image, ctm, kMaskWeight,
              [&](fz_device* target) { fz_clip_image_mask(ctx, target, image, ctm, scissor); });
}

// Ending a clip, mask, group or tile costs nothing, and neither do the pass-through calls below;
// any cost was paid when the layer began.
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
    // Copies per row: an area 100 wide with an xstep of 30 gives ceil(3.33) = 4.
    const double across = std::ceil(static_cast<double>(area.x1 - area.x0) / std::fabs(static_cast<double>(xstep)));
    const double down = std::ceil(static_cast<double>(area.y1 - area.y0) / std::fabs(static_cast<double>(ystep)));
    // With a ystep of 25 over 50 down, 4 * 2 = 8 copies. A zero step gives infinity and 0 / 0
    // gives a NaN that passes through std::max; both reach the capped branch below.
    const double cells = std::max(across, 1.0) * std::max(down, 1.0);
    // Counts too large for the cast are sent as one past the bound, so Charge ends the rendering
    // instead of the conversion overflowing.
    const std::uint64_t copies = cells <= static_cast<double>(kMaxPdfPageOperations)
                                     ? static_cast<std::uint64_t>(cells)
                                     : kMaxPdfPageOperations + 1;
    // The painted area is charged once for the whole filled area, while the operation count takes
    // every copy.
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

} // namespace

fz_device* NewMeter(fz_context* ctx, fz_device* target, Work* work) {
    // fz_new_derived_device gives a device of sizeof(Meter) with super first. Callbacks not set
    // below stay empty, so those calls never reach target.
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
    // The caller gets the fz_device, which shares one allocation with the Meter.
    return &device;
}

// renderBytes is read only for Ending::Memory; None and any other value give the general text.
std::string EndingText(Ending ending, std::uint64_t renderBytes) {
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
    default: return "it could not be rendered.";
    }
}

} // namespace renderer
} // namespace zembrix
