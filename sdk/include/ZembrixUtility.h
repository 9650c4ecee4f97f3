// Utility library of the Zembrix SDK stand-in.
#pragma once

#include "ZembrixCore.h"
#include "ZembrixOrvantaRouterCallbacks.h"

namespace zembrix {
namespace utility {

// Encoded image formats; values cross from Java as plain ints, so every int is a valid value.
enum ImageFileFormat : int {
    IFF_JPEG = 0,
    IFF_PNG = 1,
    IFF_BMP = 2,
    IFF_TIFF = 3,
};

// 3x3 convolution filters.
enum FilterType : int {
    FT_HIGH_PASS = 0,
    FT_SHARPEN = 1,
    FT_SMOOTH = 2,
};

class ZEMBRIX_API CUtilityModule {
public:
    static const char* GetVersion();
};

// Pixel formats read by the three classes below: IPF_BINARY and IPF_BINARYINVERTED (one bit a
// pixel, the highest bit first; a set bit is white, or black when inverted), IPF_GRAYSCALED,
// IPF_RGB_888 (bytes R, G, B), IPF_ARGB_8888 (bytes A, R, G, B, alpha not premultiplied),
// IPF_RGB_565 and IPF_RGB_555 (16-bit little-endian words, red in the highest bits) and IPF_NV21
// (a luminance plane followed by interleaved V and U at half resolution). An image whose sizes,
// stride, format and bytes do not fit together is refused. Images made here have rows without
// padding, orientation 0 and a copy of the source image's tag; the caller owns them and deletes
// them through their virtual destructor. Buffers and text made here are freed with
// CCoreModule::FreeBytes.

// Reads and writes encoded images: PNG, JPEG, BMP, TIFF, GIF and PDF (the first page) are read,
// PNG, JPEG, BMP and TIFF written; the format read is told by the leading bytes. A GIF is read as
// its first frame, a PDF page rendered at 300 dpi. A decoded image holds IPF_GRAYSCALED pixels for one colour channel without alpha,
// IPF_RGB_888 for colour without alpha and IPF_ARGB_8888 otherwise. Encoding writes gray images
// (binary ones as black and white) as gray, other images without alpha as RGB and ARGB images
// with their alpha; JPEG has no alpha, BMP no gray (it is written as RGB).
//
// Files are read as the router's captures read them: regular files only, of at most 1 GiB, and
// images within the same pixel limit.
//
// Errors: EC_NULL_POINTER (no image, path, bytes or text), EC_FILE_NOT_FOUND (a path that names no
// readable file), EC_FILE_TYPE_NOT_SUPPORTED (no regular file, bytes of no format above, an unknown
// format, a file name whose extension names none), EC_IMAGE_READ_FAILED (a damaged image, or a
// file or image beyond the limits),
// EC_BASE64_INVALID (text that is not strict Base64), EC_PARAMETER_VALUE_INVALID (an image that
// does not fit together, or whose sides its format's reader would refuse: more than 65,500 pixels
// for JPEG, 1,000,000 for PNG, 16,777,216 for BMP; refused before it is encoded), EC_FILE_SAVE_FAILED
// (a file that cannot be written, or exists and may not be overwritten), EC_NO_MEMORY (an image too
// large to encode into an int's worth of bytes).
class ZEMBRIX_API CImageIO {
public:
    CImageIO();
    ~CImageIO();
    CImageIO(const CImageIO&) = delete;
    CImageIO& operator=(const CImageIO&) = delete;

    // A file read gets a CFileImageTag with its path, page 0 and its number of pages.
    basic_structures::CImageData* ReadFromFile(const char* filePath, int* errorCode = nullptr) const;
    basic_structures::CImageData* ReadFromMemory(const unsigned char* fileBytes, int fileSize,
                                                 int* errorCode = nullptr) const;
    // Strict Base64 (RFC 4648, with padding, no line breaks or other characters) of an encoded image.
    basic_structures::CImageData* ReadFromBase64String(const char* base64String, int* errorCode = nullptr) const;

    // The format is told by the file name's extension: .png, .jpg or .jpeg, .bmp, .tif or .tiff, in
    // any case. Without overWrite an existing file is left alone and refused.
    int SaveToFile(const basic_structures::CImageData* image, const char* filePath, bool overWrite = true) const;
    // On success *fileBytes and *fileSize hold the encoded image; on failure null and 0.
    int SaveToMemory(const basic_structures::CImageData* image, ImageFileFormat format, unsigned char** fileBytes,
                     int* fileSize) const;
    // On success *base64String holds the NUL-terminated Base64 of the encoded image; on failure null.
    int SaveToBase64String(const basic_structures::CImageData* image, ImageFileFormat format,
                           char** base64String) const;
};

// Draws shapes on a copy of an image, without anti-aliasing; pixel (x, y) is centred on the point
// (x, y). The copy is IPF_ARGB_8888 for an image with alpha, else IPF_RGB_888. The colour is
// 0xAARRGGBB; on an image with alpha the alpha is drawn too. A line covers exactly these pixels,
// wherever its ends lie (any int coordinates) and however wide the image:
// - thickness t > 1: those whose centres lie within [-t/2, t/2) across it, the distance counted
//   positive on the right of its direction as the image is seen (below a line drawn towards +x),
//   and from end to end: on the perpendiculars through its ends or between them;
// - thickness 1: the 8-connected line of one pixel per column (per row where it is steeper than
//   45 degrees), the pixel whose centre is nearest the line; half-way, the one towards the end
//   with the smaller x;
// - a line whose ends are one point: the pixels within (t - 1) / 2 (integer division) of it.
// Null for an image that cannot be read, a thickness outside [1, 65535] or a negative count; a
// null shape array with a count of 0 draws nothing.
class ZEMBRIX_API CImageDrawer {
public:
    static constexpr int kDefaultColour = static_cast<int>(0xFFFF0000u);

    CImageDrawer();
    ~CImageDrawer();
    CImageDrawer(const CImageDrawer&) = delete;
    CImageDrawer& operator=(const CImageDrawer&) = delete;

    // Quadrilaterals and contours are drawn closed, and thicker than 1 also with the pixels within
    // (t - 1) / 2 of each of their points; a corner as its two lines; an edge as the line between
    // its corners' intersections.
    basic_structures::CImageData* DrawOnImage(const basic_structures::CImageData* image,
                                              const basic_structures::CQuadrilateral* quads, int count,
                                              int colour = kDefaultColour, int thickness = 1) const;
    basic_structures::CImageData* DrawOnImage(const basic_structures::CImageData* image,
                                              const basic_structures::CLineSegment* lines, int count,
                                              int colour = kDefaultColour, int thickness = 1) const;
    basic_structures::CImageData* DrawOnImage(const basic_structures::CImageData* image,
                                              const basic_structures::CContour* contours, int count,
                                              int colour = kDefaultColour, int thickness = 1) const;
    basic_structures::CImageData* DrawOnImage(const basic_structures::CImageData* image,
                                              const basic_structures::CCorner* corners, int count,
                                              int colour = kDefaultColour, int thickness = 1) const;
    basic_structures::CImageData* DrawOnImage(const basic_structures::CImageData* image,
                                              const basic_structures::CEdge* edges, int count,
                                              int colour = kDefaultColour, int thickness = 1) const;
};

// Makes new images from an image. IPF_RGB_565, IPF_RGB_555 and IPF_NV21 images are read as
// IPF_RGB_888 ones. The operations that return no code return null for an image that cannot be
// read or an argument out of range.
class ZEMBRIX_API CImageProcessor {
public:
    CImageProcessor();
    ~CImageProcessor();
    CImageProcessor(const CImageProcessor&) = delete;
    CImageProcessor& operator=(const CImageProcessor&) = delete;

    // The part of the image inside the rectangle (right and bottom included, as
    // CQuadrilateral::GetBoundingRect makes them), cut to the image, in the image's own format.
    // Errors: EC_NULL_POINTER, EC_PARAMETER_VALUE_INVALID (an image that does not fit together, or
    // a rectangle that holds none of the image).
    basic_structures::CImageData* CropImage(const basic_structures::CImageData* image,
                                            const basic_structures::CRect& rect, int* errorCode = nullptr) const;
    // The crop of the quadrilateral's bounding rectangle.
    basic_structures::CImageData* CropImage(const basic_structures::CImageData* image,
                                            const basic_structures::CQuadrilateral& quad,
                                            int* errorCode = nullptr) const;
    // Maps the quadrilateral (points in order from its top-left corner, on pixel centres) onto an
    // upright rectangle of dstWidth by dstHeight pixels (0: one more than the length of its longer
    // opposite sides, so an upright quadrilateral keeps every pixel), with `padding` pixels of the
    // source around it on every side. Bilinear, in the image's format (binary images
    // as gray). Errors as CropImage, and EC_PARAMETER_VALUE_INVALID for negative sizes or padding,
    // a degenerate quadrilateral, or a result beyond the pixel limit of decoded images.
    basic_structures::CImageData* CropAndDeskewImage(const basic_structures::CImageData* image,
                                                     const basic_structures::CQuadrilateral& quad, int dstWidth = 0,
                                                     int dstHeight = 0, int padding = 0,
                                                     int* errorCode = nullptr) const;

    // Adds brightness * 255 / 100 to every colour channel; brightness in [-100, 100].
    basic_structures::CImageData* AdjustBrightness(const basic_structures::CImageData* image, int brightness) const;
    // Scales every colour channel about 128 by (100 + contrast) / 100; contrast in [-100, 100].
    basic_structures::CImageData* AdjustContrast(const basic_structures::CImageData* image, int contrast) const;
    // High pass: the Laplacian kernel (8 in the middle, -1 around); sharpen: 5 in the middle, -1 at
    // the four sides; smooth: the 3x3 mean. Borders are reflected. Alpha is kept.
    basic_structures::CImageData* FilterImage(const basic_structures::CImageData* image, FilterType type) const;
    // IPF_GRAYSCALED of R * r + G * g + B * b, weighed in doubles, rounded and held to [0, 255],
    // whatever finite weights; a gray image is copied. Weights that are no finite numbers give null.
    basic_structures::CImageData* ConvertToGray(const basic_structures::CImageData* image, float r = 0.3f,
                                                float g = 0.59f, float b = 0.11f) const;
    // IPF_BINARY of the gray image: white where gray > threshold (Otsu's threshold for -1; else in
    // [0, 255]), black elsewhere; `invert` swaps black and white.
    basic_structures::CImageData* ConvertToBinaryGlobal(const basic_structures::CImageData* image,
                                                        int threshold = -1, bool invert = false) const;
    // IPF_BINARY of the gray image: white where gray > the mean of its blockSize square
    // neighbourhood minus `compensation`, the image continued past its borders by its border
    // pixels; compared exactly. blockSize is odd, at least 3 and at most 134,217,729, one more than
    // the longest side an image may have (0: 5); compensation in [-255, 255]. Time and memory are
    // those of the image whatever the block.
    basic_structures::CImageData* ConvertToBinaryLocal(const basic_structures::CImageData* image, int blockSize = 0,
                                                       int compensation = 0, bool invert = false) const;
};

// --- image sources and a result filter for a router's continuous capturing ---

// An image source that fetches its images itself. Between StartFetching and StopFetching a fetching
// thread calls FetchImage, puts each image it answers into the buffer (which takes it over; while
// the buffer is full in BOPM_BLOCK mode the thread waits for room) and waits the fetch interval; when
// FetchImage has nothing, it asks again after the interval, or after a few milliseconds at least.
// StopFetching ends the thread and joins it, except when called from inside a callback of the SDK
// (FetchImage itself, or a router's call into a receiver): the thread then ends once its FetchImage
// returns, and is joined by the next stop from outside callbacks, the next start once it has ended,
// or the destructor. A start while it has not ended yet lets it go on, unless a stop is joining it:
// then the start's new thread waits for it to end before it fetches. No start waits, and one thread
// fetches at a time. The adapter may be deleted from inside FetchImage. A subclass must stop
// fetching in its own destructor, since the thread calls its FetchImage.
class ZEMBRIX_API CProactiveImageSourceAdapter : public basic_structures::CImageSourceAdapter {
public:
    CProactiveImageSourceAdapter();
    ~CProactiveImageSourceAdapter() override;

    // Whether the adapter is fetching, or a fetched image is on its way into the buffer.
    bool HasNextImageToFetch() const override;
    void StartFetching() override;
    void StopFetching() override;
    // The milliseconds the thread waits after each fetch, kept as given (0 at first); values below 0
    // wait nothing.
    void SetImageFetchInterval(int milliseconds);
    int GetImageFetchInterval() const;

    // The next image, which the adapter then owns; null when there is none for now.
    virtual basic_structures::CImageData* FetchImage() = 0;

protected:
    // Whether the fetching thread holds an image it fetched and has not handed to the buffer yet,
    // or is fetching one.
    bool IsHandingOverImage() const;

private:
    class Fetching;
    Fetching* fetching;
};

// The pages of the files in a directory, fetched one page an image, in the order of the files'
// paths (folders before the files they hold sorted among them by name, component by component).
// Every image carries a CFileImageTag with the file's path (the directory given, then the path
// below it), the page number from 0 and the number of pages of the file. The files are read as the
// router's captures read them (PNG, JPEG, BMP, TIFF, GIF and PDF, told by their leading bytes); PDF
// pages are rendered at the PDF reading parameter's dpi. A file or page that cannot be read is
// reported to the error listener and skipped; for a file, the message says whether it is not found,
// may not be read or could not be read. Reports are told as the file fetcher's are (below). HasNextImageToFetch answers whether pages remain, a
// fetched image is on its way, or the buffer holds images.
//
// Each file is opened once for all its pages. The pages read ahead and kept (the one on its way into
// the buffer and those in it) hold at most 128 MiB of pixels (ZembrixOrvantaRouterStandIn.h,
// kMaxFetchedBytes): a next page is read only while it fits beside them, or when none is kept; until
// then FetchImage has none. A page handed out of the buffer belongs to whoever took it: however
// long callers keep pages, the fetcher goes on once its buffer's pages have been taken.
//
// Files are opened and pages read without the fetcher's own lock: its other calls answer while its
// thread decodes a page. StopFetching (so a router's stop, and the destructor) ends the page being
// read at once, cut short, and that page is read again once fetching starts again; SetDirectory
// ends it too, dropping it with the files before.
class ZEMBRIX_API CDirectoryFetcher : public CProactiveImageSourceAdapter {
public:
    static constexpr const char* kDefaultFilter = "*.bmp;*.jpg;*.jpeg;*.tif;*.png;*.tiff;*.gif;*.pdf";

    CDirectoryFetcher();
    ~CDirectoryFetcher() override;

    // Lists the regular files of the directory whose names match one of the patterns of `filter`
    // (separated by ';', spaces around them ignored; '*' any run of characters, '?' one character,
    // letters of either case), with those of every folder below it when `recursive` (symbolic links
    // to folders are not followed), and starts over at the first. Errors: EC_NULL_POINTER,
    // EC_FILE_NOT_FOUND (no directory of that path), EC_PARAMETER_VALUE_INVALID (a filter holding no
    // pattern); the fetcher then keeps what it had.
    int SetDirectory(const char* directoryPath, const char* filter = kDefaultFilter, bool recursive = false);
    // How the PDF pages fetched from now on are read. EC_PARAMETER_VALUE_INVALID for a dpi below 1.
    int SetPDFReadingParameter(const basic_structures::CPDFReadingParameter& parameter);
    // The pages (numbers from 0, in any order) fetched of each file from now on; none, every page.
    // Errors: EC_NULL_POINTER (no array for a count above 0), EC_PARAMETER_VALUE_INVALID (a count or
    // page below 0).
    int SetPages(const int* pages, int count);

    bool HasNextImageToFetch() const override;
    basic_structures::CImageData* FetchImage() override;

private:
    class Files;
    Files* files;
};

// The pages of one file, given as a path, as its bytes or as an image, fetched one page an image
// through GetImage, then the images of the buffer. Every image carries a CFileImageTag: the file's
// path (none for bytes; for an image, the path of its own file tag if it has one), the page number
// from 0 and the number of pages. A page that cannot be read is reported to the error listener and
// skipped: once, in the order read, with no lock of the fetcher held, one report at a time. A report
// comes on the thread that read the page, or on a thread telling the reports before it meanwhile
// (which then tells it too, so that no thread waits for another's listener). The listener may call
// any member of the fetcher, and delete it: the call it came from then returns null. A parameter whose dpi is below 1 counts as the default one. The file is opened once for
// all its pages; GetImage reads the page it answers and the fetcher keeps none, so a page handed out
// belongs to whoever took it and the next one never waits for it. GetImage reads without the
// fetcher's own lock (one GetImage at a time): its other calls answer meanwhile. A router's stop, or
// its input taken away, while GetImage reads a page for it ends the page at once, cut short, and
// GetImage answers none: the page is still to be read. SetFile ends it too, dropping it with the
// file before.
class ZEMBRIX_API CFileFetcher : public basic_structures::CImageSourceAdapter {
public:
    explicit CFileFetcher(const basic_structures::CPDFReadingParameter& parameter =
                              basic_structures::CPDFReadingParameter());
    ~CFileFetcher() override;

    // Each takes a copy of the whole input (a file read as the router's captures read it) and starts
    // over at its first page. Errors: EC_NULL_POINTER, EC_FILE_NOT_FOUND, EC_FILE_TYPE_NOT_SUPPORTED,
    // EC_IMAGE_READ_FAILED (as for captures), EC_PARAMETER_VALUE_INVALID (an image that does not fit
    // together); the fetcher then holds no file.
    int SetFile(const char* filePath);
    int SetFile(const unsigned char* fileBytes, int fileSize);
    int SetFile(const basic_structures::CImageData* image);
    // As the directory fetcher's.
    int SetPDFReadingParameter(const basic_structures::CPDFReadingParameter& parameter);
    int SetPages(const int* pages, int count);

    // Whether pages remain to be fetched.
    bool HasNextImageToFetch() const override;
    basic_structures::CImageData* GetImage() override;
    // Besides what the base records, a page that GetImage reads now, on any thread, ends cut short
    // (a PDF page's renderer is stopped): it is read next time.
    void StopFetching() override;

private:
    class Source;
    Source* source;
};

// Cross-checks the parts of a router's results over the frames of continuous capturing, for each
// result item type apart. The frames are the parts in the order the filter sees them. Only the
// decoded barcodes have items the stand-in compares (two barcodes are the same when their formats
// and bytes are); the other parts pass unchanged. For barcodes, in this order:
//  - cross verification: a barcode passes only when the frame before read it too; one read in a
//    single frame is dropped;
//  - latest overlapping: the part also gets the barcodes that passed in the last `max overlapping
//    frames` frames and that it lacks, the latest of each;
//  - deduplication: a barcode that passed within the last forget time (milliseconds) is dropped;
//    passing again starts its forget time over.
// Every setting is off at first, the forget time 3000 ms and the overlapping frames 5. Setters take
// a mask of CapturedResultItemType bits; getters answer for the lowest bit of the type they are
// given (false or 0 for none). Times and frames below 0 count as 0. ClearStatus (at the start of
// capturing) forgets every frame. Every member is safe to call from several threads.
class ZEMBRIX_API CMultiFrameResultCrossFilter : public pul::CCapturedResultFilter {
public:
    CMultiFrameResultCrossFilter();
    // The router is kept, not used by the stand-in.
    explicit CMultiFrameResultCrossFilter(pul::COrvantaRouter* router);
    ~CMultiFrameResultCrossFilter() override;

    void EnableResultCrossVerification(int resultItemTypes, bool enabled);
    bool IsResultCrossVerificationEnabled(basic_structures::CapturedResultItemType type) const;
    void EnableResultDeduplication(int resultItemTypes, bool enabled);
    bool IsResultDeduplicationEnabled(basic_structures::CapturedResultItemType type) const;
    void SetDuplicateForgetTime(int resultItemTypes, int time);
    int GetDuplicateForgetTime(basic_structures::CapturedResultItemType type) const;
    void SetMaxOverlappingFrames(int resultItemTypes, int maxOverlappingFrames);
    int GetMaxOverlappingFrames(basic_structures::CapturedResultItemType type) const;
    void EnableLatestOverlapping(int resultItemTypes, bool enabled);

    void OnDecodedBarcodesReceived(kex::CDecodedBarcodesResult* result) override;
    void ClearStatus() override;
    void Init(pul::COrvantaRouter* router) override;

private:
    class State;
    State* state;
};

} // namespace utility
} // namespace zembrix
