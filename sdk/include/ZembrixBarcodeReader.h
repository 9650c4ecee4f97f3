// Barcode library of the Zembrix SDK stand-in.
#pragma once

#include <cstdint>

#include "ZembrixCore.h"

// The barcode reader's simplified settings, 928 bytes in a layout the SDK fixes. Packed to 4 so
// that the block keeps its place inside the router's simplified settings.
#pragma pack(push, 4)
typedef struct tagSimplifiedBarcodeReaderSettings {
    std::uint64_t barcodeFormatIds;
    int expectedBarcodesCount;
    int grayscaleTransformationModes[8];
    int grayscaleEnhancementModes[8];
    int localizationModes[8];
    int deblurModes[10];
    int minResultConfidence;
    int minBarcodeTextLength;
    char barcodeTextRegExPattern[256];
    int maxThreadsInOneTask;
    int scaleDownThreshold;
    char reserved[508];
} SimplifiedBarcodeReaderSettings;
#pragma pack(pop)
static_assert(sizeof(tagSimplifiedBarcodeReaderSettings) == 928, "fixed by the SDK");

namespace zembrix {
namespace kex {

// Barcode formats: one bit each of a 64-bit mask.
enum BarcodeFormat : unsigned long long {
    BF_NULL = 0ULL,
    BF_CODE_39 = 0x1ULL,
    BF_CODE_128 = 0x2ULL,
    BF_CODE_93 = 0x4ULL,
    BF_CODABAR = 0x8ULL,
    BF_ITF = 0x10ULL,
    BF_EAN_13 = 0x20ULL,
    BF_EAN_8 = 0x40ULL,
    BF_UPC_A = 0x80ULL,
    BF_UPC_E = 0x100ULL,
    BF_GS1_DATABAR = 0x800ULL,
    BF_GS1_DATABAR_EXPANDED = 0x1000ULL,
    BF_PDF417 = 0x2000000ULL,
    BF_QR_CODE = 0x4000000ULL,
    BF_DATAMATRIX = 0x8000000ULL,
    BF_AZTEC = 0x10000000ULL,
    BF_MAXICODE = 0x20000000ULL,
    BF_MICRO_QR = 0x40000000ULL,
    BF_ONED = 0x1FFULL,
    BF_ALL = 0xFFFFFFFFFFFFFFFFULL,
};

class ZEMBRIX_API CBarcodeReaderModule {
public:
    static const char* GetVersion();
};

// What only a barcode's symbology has. The concrete class tells the symbology; readers tell it
// by run-time type and read the public members. A details object owns its buffers.
class ZEMBRIX_API CBarcodeDetails {
public:
    CBarcodeDetails();
    virtual ~CBarcodeDetails();
    // A copy of the same class, or null when memory runs out; the caller owns it.
    virtual CBarcodeDetails* Clone() const = 0;

protected:
    CBarcodeDetails(const CBarcodeDetails& other);
    CBarcodeDetails& operator=(const CBarcodeDetails&) = default;
};

class ZEMBRIX_API COneDCodeDetails : public CBarcodeDetails {
public:
    COneDCodeDetails() = default;
    COneDCodeDetails(const COneDCodeDetails& other);
    COneDCodeDetails& operator=(const COneDCodeDetails&) = delete;
    ~COneDCodeDetails() override;
    CBarcodeDetails* Clone() const override;

    // Each buffer becomes a copy of `length` bytes; a length below 1 leaves none.
    void SetStartCharsBytes(const unsigned char* bytes, int length);
    void SetStopCharsBytes(const unsigned char* bytes, int length);
    void SetCheckDigitBytes(const unsigned char* bytes, int length);

    unsigned char* startCharsBytes = nullptr;
    int startCharsBytesLength = 0;
    unsigned char* stopCharsBytes = nullptr;
    int stopCharsBytesLength = 0;
    unsigned char* checkDigitBytes = nullptr;
    int checkDigitBytesLength = 0;
    // Start and end of each pattern along the symbol, relative to its length.
    float startPatternRange[2] = {0.0f, 0.0f};
    float middlePatternRange[2] = {0.0f, 0.0f};
    float endPatternRange[2] = {0.0f, 0.0f};
};

class ZEMBRIX_API CQRCodeDetails : public CBarcodeDetails {
public:
    CQRCodeDetails() = default;
    CQRCodeDetails(const CQRCodeDetails& other);
    CQRCodeDetails& operator=(const CQRCodeDetails&) = delete;
    ~CQRCodeDetails() override;
    CBarcodeDetails* Clone() const override;

    // The codewords become a copy of `count` bytes; a count below 1 leaves none.
    void SetCodewords(const unsigned char* bytes, int count);

    int rows = 0;
    int columns = 0;
    // 0 to 3: L, M, Q, H.
    int errorCorrectionLevel = 0;
    int version = 0;
    int model = 2;
    int mode = 0;
    // Structured append: this symbol's position and the number of symbols.
    int page = 1;
    int totalPage = 1;
    unsigned char parityData = 0;
    int dataMaskPattern = 0;
    unsigned char* codewords = nullptr;
    int codewordsCount = 0;
};

class ZEMBRIX_API CPDF417Details : public CBarcodeDetails {
public:
    CPDF417Details() = default;
    CPDF417Details(const CPDF417Details& other);
    CPDF417Details& operator=(const CPDF417Details&) = delete;
    ~CPDF417Details() override;
    CBarcodeDetails* Clone() const override;

    // The codewords become a copy of `count` values; a count below 1 leaves none.
    void SetCodewords(const unsigned int* values, int count);

    int rows = 0;
    int columns = 0;
    int errorCorrectionLevel = 0;
    // 1 when the indicator is there, 0 when not.
    int hasLeftRowIndicator = 1;
    int hasRightRowIndicator = 1;
    unsigned int* codewords = nullptr;
    int codewordsCount = 0;
};

class ZEMBRIX_API CDataMatrixDetails : public CBarcodeDetails {
public:
    CDataMatrixDetails() = default;
    CBarcodeDetails* Clone() const override;

    int rows = 0;
    int columns = 0;
    int dataRegionRows = 0;
    int dataRegionColumns = 0;
    int dataRegionNumber = 0;
};

class ZEMBRIX_API CAztecDetails : public CBarcodeDetails {
public:
    CAztecDetails() = default;
    CBarcodeDetails* Clone() const override;

    int rows = 0;
    int columns = 0;
    // Negative for a compact symbol.
    int layerNumber = 0;
};

// A decoded barcode. Counted like every captured-result item; what its getters return belongs to
// the item.
class ZEMBRIX_API CBarcodeResultItem : public basic_structures::CCapturedResultItem {
public:
    virtual BarcodeFormat GetFormat() const = 0;
    virtual const char* GetFormatString() const = 0;
    // UTF-8.
    virtual const char* GetText() const = 0;
    virtual const unsigned char* GetBytes() const = 0;
    virtual int GetBytesLength() const = 0;
    virtual basic_structures::CQuadrilateral GetLocation() const = 0;
    virtual int GetConfidence() const = 0;
    virtual int GetAngle() const = 0;
    virtual int GetModuleSize() const = 0;
    // Null when the symbology has none.
    virtual const CBarcodeDetails* GetDetails() const = 0;
    virtual bool IsDPM() const = 0;
    virtual bool IsMirrored() const = 0;
    // An error code.
    virtual int SetLocation(const basic_structures::CQuadrilateral& location) = 0;

protected:
    ~CBarcodeResultItem() override;
};

// The barcodes decoded from one image. Counted: given back with Release, never deleted by its
// users. The result holds a reference on each of its items.
class ZEMBRIX_API CDecodedBarcodesResult : public basic_structures::CCapturedResultBase {
public:
    virtual int GetItemsCount() const = 0;
    // Null for an index out of range.
    virtual const CBarcodeResultItem* GetItem(int index) const = 0;
    // Each answers an error code: a null item, an item that is no barcode, an item the result
    // already holds (add) or does not hold (remove) are refused.
    virtual int AddItem(const basic_structures::CCapturedResultItem* item) = 0;
    virtual int RemoveItem(const basic_structures::CCapturedResultItem* item) = 0;
    virtual bool HasItem(const basic_structures::CCapturedResultItem* item) const = 0;
    virtual CDecodedBarcodesResult* Retain() = 0;
    virtual void Release() = 0;

protected:
    ~CDecodedBarcodesResult() override;
};

namespace intermediate_results {

class CLocalizedBarcodeElement;
class CDecodedBarcodeElement;
class CExtendedBarcodeResult;
class CCandidateBarcodeZone;
class CDeformationResistedBarcode;

} // namespace intermediate_results
} // namespace kex
} // namespace zembrix
