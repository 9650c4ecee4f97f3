// Test hooks of the stand-in router: how many of its captured results, result arrays and items are
// alive, and their reference counts, so that tests can prove that nothing leaks and nothing goes
// early; and the limits that its captures and settings hold to. Not part of the SDK's interface.
#pragma once

#include "ZembrixOrvantaRouterResult.h"

namespace zembrix {
namespace standin {

// What the stand-in router reads, and the budgets that keep each operation (a capture, a
// multi-page capture, a fetcher's pages read ahead, continuous capturing, the units its receivers
// observe) within about a gigabyte, whatever an input of a megabyte claims; a router reading a
// directory fetcher takes the page that the fetcher reads ahead besides (kMaxFetchedBytes). A file
// is read only when it is a regular file no larger than its limit; anything else (a device, a
// pipe, a directory) is refused before a byte is read.
// Image files: 1 GiB, more than an uncompressed image of the most pixels below takes.
constexpr unsigned long long kMaxCaptureFileBytes = 1ull << 30;
// Settings text: 16 MiB of JSON, the one bound of what a router reads (InitSettings, the file of
// InitSettingsFromFile) and of what it writes (OutputSettings, OutputSettingsToFile), so that it
// reads back whatever it writes. Longer text is refused (EC_PARAMETER_VALUE_INVALID) before it is
// parsed; a writer stops making it and writes nothing. Parsing holds the whole document at once:
// at most about 34 times the text (empty arrays nested as deep as they may be), some 540 MiB.
constexpr unsigned long long kMaxSettingsBytes = 1ull << 24;
// Levels of nested arrays and objects in settings text, the outermost object counted; deeper text
// is refused while it is parsed (EC_JSON_PARSE_FAILED). Settings need five.
constexpr int kMaxSettingsDepth = 64;
// Pixels of one image or page (134,217,728: a 600-dpi scan of an A3 page, a 100-megapixel
// photograph); a larger one is refused from its header, before its pixels are decoded.
constexpr unsigned long long kMaxImagePixels = 1ull << 27;
// Pixels of a GIF's logical screen (16,777,216, 4096 by 4096): its reader fills buffers of that
// size before the first pixel is read, so a few bytes of header cost them all.
constexpr unsigned long long kMaxGifPixels = 1ull << 24;
// A JPEG's scans (a progressive file's above all, each of which decodes its blocks again) are
// bounded by its reader (sdk/src/codec/JpegDecoder.cpp): a file of more than 500 scans, or whose
// scans would decode more than 64 times its blocks of 8 by 8 pixels (2^26 at most, a few seconds),
// is refused (EC_IMAGE_READ_FAILED) before the scans beyond are decoded.
// Bytes of pixels that the results of one capture keep as original images (512 MiB, a page of the
// most pixels with alpha). Every page is read: a page is kept while it fits beside the pages kept
// before it, its decoding included; a page that does not is read alone, as the first page is, and
// goes once read: its result (EC_OK, its barcodes read) holds no original-image item, and its
// message says so. So a capture holds the pages kept and the one page it reads, which takes what a
// page may: a PDF page, what its rendering takes (below), then the 3 bytes a pixel of its own.
constexpr unsigned long long kMaxCaptureBytes = 1ull << 29;
// What rendering one PDF page may hold at once, its own pixels (3 bytes each) included: 16 bytes a
// pixel of the page, at least 64 MiB (fonts, and images drawn small, are drawn from their own
// pixels) and at most 1 GiB (8 bytes a pixel of a page of the most pixels), with what is left of
// the budgets above when less. Whatever the page asks for (nested transparency groups, images that
// claim more pixels than they hold), rendering it stops there: past what the page may take it is
// refused (EC_IMAGE_READ_FAILED), past what the budgets have left it waits as any page does.
constexpr unsigned long long kPdfRenderBytesPerPixel = 16;
constexpr unsigned long long kMinPdfRenderBytes = 1ull << 26;
constexpr unsigned long long kMaxPdfRenderBytes = 1ull << 30;
// The work of rendering one PDF page, whatever its file says; a page that would pass one is refused
// (EC_IMAGE_READ_FAILED) with a message naming it, within seconds. Drawing operations: a path, a
// text, an image, a form drawn (each time it is drawn), a group, a mask, a cell of a pattern.
constexpr unsigned long long kMaxPdfPageOperations = 1ull << 21;
// Pixels painted: what each operation covers of the page.
constexpr unsigned long long kMaxPdfPagePaintedPixels = 1ull << 32;
// Pixels that the images drawn claim, each time one is drawn.
constexpr unsigned long long kMaxPdfPageImagePixels = 1ull << 30;
// Seconds of a processor: the work that no drawing shows (operators that draw nothing). Each PDF
// document is rendered in a process of its own, which the system ends past them.
constexpr int kMaxPdfPageSeconds = 20;
// What opening a PDF document may hold in its renderer process: its cross-reference table, rebuilt
// from the objects of a damaged file, and the objects read to find its pages: 512 MiB and 16 bytes
// a byte of the file, at most 3 GiB. Opening takes at most kMaxPdfPageSeconds of processor time.
constexpr unsigned long long kPdfOpenBytesPerFileByte = 16;
constexpr unsigned long long kMaxPdfOpenBytes = 3ull << 30;
// Pages that one PDF document may hold, counted from its page tree (never from what its /Count
// says); past them, one error for the next page says the rest are not read.
constexpr int kMaxPdfPages = 10000;
// Bytes of pixels of the pages that a directory fetcher has read ahead and keeps: the page its
// thread hands to the buffer and those in the buffer. Its thread reads a next page only while it
// fits beside them (its decoding included), or when it keeps none. A page handed out of the buffer
// belongs to whoever took it and leaves the budget, however long it is kept; the fetcher never waits
// for the pages it handed out. A file fetcher reads no page ahead: GetImage reads the page it answers.
// So a router reading a directory fetcher holds one page more than one reading a file fetcher: the
// page read ahead, which may be larger than this budget when it is the only one.
constexpr unsigned long long kMaxFetchedBytes = 1ull << 27;
// Bytes of pixels of the images that continuous capturing has taken from its input and not yet
// captured (in its queue, and those its workers capture): its fetching thread takes a next image
// only while one more of the size of the last would fit beside them, or none is held. With the
// workers' pixels below, a router's images and what their captures make stay within about a
// gigabyte, measured as the process's peak resident memory: 0.95 GB for a router reading a file
// fetcher of images of the most pixels with alpha, with every unit observed. A directory fetcher
// adds the page it reads ahead (above): 1.5 GB for such images, 1.2 GB with no unit observed.
constexpr unsigned long long kMaxQueuedBytes = 1ull << 28;
// Pixels of the images that the workers of continuous capturing capture at once: a worker takes
// the next image only while it fits beside those (or no other is being captured), so that workers
// capture large images one at a time and small ones side by side.
constexpr unsigned long long kMaxCapturingPixels = kMaxImagePixels;
// Bytes of pixels of the original images that the intermediate-result manager keeps (256 MiB):
// the most recent images that fit; an image larger than this is not kept.
constexpr unsigned long long kMaxKeptOriginalBytes = 1ull << 28;
// Bytes of a template name: what the 1024-byte message buffer of the settings calls carries with
// its terminating NUL. Settings with a longer name are refused when they load.
constexpr int kMaxTemplateNameBytes = 1023;

ZEMBRIX_API long LiveCapturedResultCount();
ZEMBRIX_API long LiveCapturedResultArrayCount();
// Original-image items made by captures, clones included.
ZEMBRIX_API long LiveOriginalImageItemCount();
// The reference count of a result or array made by the router; -1 for any other.
ZEMBRIX_API int RouterReferenceCount(const pul::CCapturedResult* result);
ZEMBRIX_API int RouterReferenceCount(const pul::CCapturedResultArray* results);
// Live result receivers, result filters, state listeners and intermediate-result receivers,
// subclasses included.
ZEMBRIX_API long LiveRouterCallbackCount();
// Live routers.
ZEMBRIX_API long LiveRouterCount();

// The last of CIntermediateResultReceiver's own callbacks that ran, on any receiver: its name (null
// before any ran), the receiver, and the unit or result and the extra info it was given.
struct IntermediateResultDefaultCall {
    const char* callback = nullptr;
    const void* receiver = nullptr;
    const void* argument = nullptr;
    const void* info = nullptr;
};
ZEMBRIX_API IntermediateResultDefaultCall LastIntermediateResultDefault();

} // namespace standin
} // namespace zembrix
