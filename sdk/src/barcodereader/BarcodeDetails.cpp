/*
 * Counts live barcode detail objects and gives the one-dimensional, QR and PDF417 detail types
 * deep-copying copy constructors, destructors, Clone methods and setters for the arrays they own.
 * Each array is a pointer plus a length, and CopyOf and Replace keep a null pointer paired with a
 * length of zero. Clone on every detail type here returns null instead of throwing when allocation
 * fails, so callers must check its result.
 */
#include <algorithm>
#include <new>

#include "BarcodeCounters.h"
#include "ZembrixBarcodeReader.h"

namespace zembrix {

namespace standin {
// The CBarcodeDetails constructors raise this count and its destructor lowers it, so it tracks
// objects of every derived type. It is atomic so that objects can be created and destroyed on
// several threads.
std::atomic<long> liveBarcodeDetails{0};
} // namespace standin

namespace kex {

namespace {

// A new copy of `count` values, or null for none.
template <typename T>
T* CopyOf(const T* values, int count) {
    // A null pointer or a count below 1 gives null without allocating; for example, a count of 0
    // or -3 returns null.
    if (values == nullptr || count < 1) return nullptr;
    // This can throw std::bad_alloc, which Clone catches.
    T* copy = new T[static_cast<std::size_t>(count)];
    std::copy(values, values + count, copy);
    return copy;
}

// The copy is made before the old buffer is freed, so if new throws, the old buffer and its length
// stay as they were.
template <typename T>
void Replace(T*& buffer, int& length, const T* values, int count) {
    T* copy = CopyOf(values, count);
    delete[] buffer;
    buffer = copy;
    // A null input or a count below 1 clears the field to a length of 0.
    length = copy != nullptr ? count : 0;
}

} // namespace

CBarcodeDetails::CBarcodeDetails() { ++standin::liveBarcodeDetails; }
// The copy counts as a new live object; without this, its destructor would pull the count below
// the true number.
CBarcodeDetails::CBarcodeDetails(const CBarcodeDetails&) { ++standin::liveBarcodeDetails; }
CBarcodeDetails::~CBarcodeDetails() { --standin::liveBarcodeDetails; }

// Each copy gets its own byte arrays, so the two destructors never free the same buffer. Each
// length is taken from the copied pointer, so a source with a null pointer and a length of 5 gives
// a length of 0. This relies on each pointer being declared before its length.
COneDCodeDetails::COneDCodeDetails(const COneDCodeDetails& other)
    : CBarcodeDetails(other),
      startCharsBytes(CopyOf(other.startCharsBytes, other.startCharsBytesLength)),
      startCharsBytesLength(startCharsBytes != nullptr ? other.startCharsBytesLength : 0),
      stopCharsBytes(CopyOf(other.stopCharsBytes, other.stopCharsBytesLength)),
      stopCharsBytesLength(stopCharsBytes != nullptr ? other.stopCharsBytesLength : 0),
      checkDigitBytes(CopyOf(other.checkDigitBytes, other.checkDigitBytesLength)),
      checkDigitBytesLength(checkDigitBytes != nullptr ? other.checkDigitBytesLength : 0),
      startPatternRange{other.startPatternRange[0], other.startPatternRange[1]},
      middlePatternRange{other.middlePatternRange[0], other.middlePatternRange[1]},
      endPatternRange{other.endPatternRange[0], other.endPatternRange[1]} {}

COneDCodeDetails::~COneDCodeDetails() {
    delete[] startCharsBytes;
    delete[] stopCharsBytes;
    delete[] checkDigitBytes;
}

// This catches bad_alloc from both the object and the array copies made in the copy constructor.
CBarcodeDetails* COneDCodeDetails::Clone() const {
    try {
        return new COneDCodeDetails(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void COneDCodeDetails::SetStartCharsBytes(const unsigned char* bytes, int length) {
    Replace(startCharsBytes, startCharsBytesLength, bytes, length);
}
void COneDCodeDetails::SetStopCharsBytes(const unsigned char* bytes, int length) {
    Replace(stopCharsBytes, stopCharsBytesLength, bytes, length);
}
void COneDCodeDetails::SetCheckDigitBytes(const unsigned char* bytes, int length) {
    Replace(checkDigitBytes, checkDigitBytesLength, bytes, length);
}

CQRCodeDetails::CQRCodeDetails(const CQRCodeDetails& other)
    : CBarcodeDetails(other),
      rows(other.rows),
      columns(other.columns),
      errorCorrectionLevel(other.errorCorrectionLevel),
      version(other.version),
      model(other.model),
      mode(other.mode),
      page(other.page),
      totalPage(other.totalPage),
      parityData(other.parityData),
      dataMaskPattern(other.dataMaskPattern),
      codewords(CopyOf(other.codewords, other.codewordsCount)),
      codewordsCount(codewords != nullptr ? other.codewordsCount : 0) {}

CQRCodeDetails::~CQRCodeDetails() { delete[] codewords; }

CBarcodeDetails* CQRCodeDetails::Clone() const {
    try {
        return new CQRCodeDetails(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CQRCodeDetails::SetCodewords(const unsigned char* bytes, int count) {
    Replace(codewords, codewordsCount, bytes, count);
}

CPDF417Details::CPDF417Details(const CPDF417Details& other)
    : CBarcodeDetails(other),
      rows(other.rows),
      columns(other.columns),
      errorCorrectionLevel(other.errorCorrectionLevel),
      hasLeftRowIndicator(other.hasLeftRowIndicator),
      hasRightRowIndicator(other.hasRightRowIndicator),
      codewords(CopyOf(other.codewords, other.codewordsCount)),
      codewordsCount(codewords != nullptr ? other.codewordsCount : 0) {}

CPDF417Details::~CPDF417Details() { delete[] codewords; }

CBarcodeDetails* CPDF417Details::Clone() const {
    try {
        return new CPDF417Details(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// PDF417 codewords are unsigned int values, while QR codewords are bytes.
void CPDF417Details::SetCodewords(const unsigned int* values, int count) {
    Replace(codewords, codewordsCount, values, count);
}

// The nothrow form of new returns null on allocation failure, the same result the other Clone
// methods give.
CBarcodeDetails* CDataMatrixDetails::Clone() const { return new (std::nothrow) CDataMatrixDetails(*this); }

CBarcodeDetails* CAztecDetails::Clone() const { return new (std::nothrow) CAztecDetails(*this); }

} // namespace kex
} // namespace zembrix
