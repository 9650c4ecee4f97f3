// zxing-cpp's own ReadBarcodes on a corpus image, the reference the stand-in is measured against.
#pragma once

#include <ZXing/ReadBarcode.h>

#include <vector>

#include "ReadingCorpus.h"

namespace zembrix_corpus {

// zxing's defaults, add-ons read or ignored as the image asks.
ZXing::DecodeHints DirectHints(const CorpusImage& image);

ZXing::Results ReadDirectly(const CorpusImage& image, const ZXing::DecodeHints& hints);

// What ReadBarcodes reads in the image, read in a child process: zxing-cpp 1.4 can end the process
// on a failed assertion (a linear symbol its pyramid meets twice, a GS1 DataBar seen on many rows).
// `ended` tells when the child did not end normally; it read nothing then.
std::vector<Expected> ReadDirectlyApart(const CorpusImage& image, const ZXing::DecodeHints& hints, bool& ended);

} // namespace zembrix_corpus
