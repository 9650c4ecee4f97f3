// Barcode images made at run time for reading tests and the reading benchmark: symbols encoded by
// libzint, put on a page and damaged with OpenCV as photos and scans are (blur, noise, JPEG
// compression, turns and perspective, glare, missing rows, bending), with what each holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zembrix_corpus {

// A symbol the image holds, as the decoder names its format and gives its text.
struct Expected {
    std::string format;
    std::string text;
    bool operator<(const Expected& other) const {
        return format != other.format ? format < other.format : text < other.text;
    }
    bool operator==(const Expected& other) const { return format == other.format && text == other.text; }
};

struct CorpusImage {
    std::string name;
    // One byte of luminance a pixel, rows without padding.
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    // Whether EAN and UPC add-ons are read ("Read"); otherwise they are ignored, the default.
    bool readAddOns = false;
    // Every symbol once, copies as often as they appear; empty for an image without a symbol.
    std::vector<Expected> expected;
};

// The reading corpus: every linear format zxing-cpp 1.4 reads (GS1 DataBar omnidirectional,
// stacked and expanded, stacked or not, included; it has no reader of DataBar Limited), each also
// across and down one page and drawn without quiet zones to the page's edges, EAN and UPC with 2-
// and 5-digit add-ons, a UPC-E bent round a can and dented, the matrix formats (a MaxiCode alone in
// its image, the only way zxing-cpp 1.4 reads one), and images without a symbol. The same images at
// every call.
std::vector<CorpusImage> ReadingCorpus();

// Damaged renderings of GS1 DataBar symbols of every kind, `count` of them, made from `seed`: the
// symbols that reach the decoder library's multi-line comparisons. Nothing is expected of them but
// that reading them ends.
std::vector<CorpusImage> DamagedDataBars(int count, unsigned seed);

// A linear symbol on its own, for tables of shapes: the corpus's symbol of the format named as
// the decoder names it (ITF and Code 128 holding `data` where that is not empty), at `module`
// pixels a module and `rows` modules high (0: its usual height), turned clockwise by `degrees`,
// with its middle at (x, y) of a page of `width` by `height` pixels of paper.
CorpusImage LinearShape(const std::string& format, const std::string& data, double module, int rows, double degrees,
                        int width, int height, int x, int y);

// A linear symbol of a group: its format as the decoder names it, the data zint encodes (GS1
// data with each application identifier in brackets) and the text a reader gives for it.
struct LinearSymbol {
    std::string format;
    std::string data;
    std::string text;
};

// How a group of linear symbols lies on its page: each `module` pixels a module and `rows` modules
// high (0: its usual height), one below the other (or, `beside`, in a row) with `gap` pixels of
// paper between their quiet zones, and `align` (0 to 1) of the room the smaller leaves across the
// row on its near side; the page, 40 pixels of paper round them, turned clockwise by `degrees`,
// then seen at a slant by `keystone` as for the corpus (its top edge narrowed by that fraction, or,
// where negative, its right edge).
struct Arrangement {
    double module = 2;
    int rows = 0;
    int gap = 0;
    bool beside = false;
    double align = 0;
    double degrees = 0;
    double keystone = 0;
};

CorpusImage LinearGroup(const std::vector<LinearSymbol>& symbols, const Arrangement& arrangement);

} // namespace zembrix_corpus
