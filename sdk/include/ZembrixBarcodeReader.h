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

namespace intermediate_results {
class CLocalizedBarcodeElement;
class CDecodedBarcodeElement;
} // namespace intermediate_results

class ZEMBRIX_API CBarcodeReaderModule {
public:
    static const char* GetVersion();
    // New elements carrying one reference for the caller; null when memory runs out.
    static intermediate_results::CLocalizedBarcodeElement* CreateLocalizedBarcodeElement();
    static intermediate_results::CDecodedBarcodeElement* CreateDecodedBarcodeElement();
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
    // Borrowed from the result, valid while the result lives; null for an index out of range. (The
    // stand-in holds the item it answers for the thread that asked, until that thread asks the result
    // again or ends: so the item stays valid for it whichever thread removes it meanwhile.)
    virtual const CBarcodeResultItem* GetItem(int index) const = 0;
    // Each answers an error code: a null item, an item that is no barcode, an item the result
    // already holds (add) or does not hold (remove) are refused. RemoveItem gives the result's
    // reference back at once.
    virtual int AddItem(const basic_structures::CCapturedResultItem* item) = 0;
    virtual int RemoveItem(const basic_structures::CCapturedResultItem* item) = 0;
    virtual bool HasItem(const basic_structures::CCapturedResultItem* item) const = 0;
    virtual CDecodedBarcodesResult* Retain() = 0;
    virtual void Release() = 0;

protected:
    ~CDecodedBarcodesResult() override;
};

} // namespace kex

namespace intermediate_results {

// The barcode reader's unit types.
inline constexpr IntermediateResultUnitType IRUT_CANDIDATE_BARCODE_ZONES = 1ull << 14;
inline constexpr IntermediateResultUnitType IRUT_LOCALIZED_BARCODES = 1ull << 15;
inline constexpr IntermediateResultUnitType IRUT_SCALED_BARCODE_IMAGE = 1ull << 16;
inline constexpr IntermediateResultUnitType IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE = 1ull << 17;
inline constexpr IntermediateResultUnitType IRUT_COMPLEMENTED_BARCODE_IMAGE = 1ull << 18;
inline constexpr IntermediateResultUnitType IRUT_DECODED_BARCODES = 1ull << 19;

} // namespace intermediate_results

namespace kex {
namespace intermediate_results {

using zembrix::intermediate_results::CIntermediateResultUnit;
using zembrix::intermediate_results::CRegionObjectElement;

// Element types of the barcode reader's region elements.
enum BarcodeElementType : int {
    BET_LOCALIZED_BARCODE = zembrix::intermediate_results::ROET_LOCALIZED_BARCODE,
    BET_DECODED_BARCODE = zembrix::intermediate_results::ROET_DECODED_BARCODE,
};

enum ExtendedBarcodeResultType : int {
    EBRT_STANDARD_RESULT = 0,
    EBRT_CANDIDATE_RESULT = 1,
    EBRT_PARTIAL_RESULT = 2,
};

// A zone where a barcode was found, before it was decoded. Its only base is the element base, so
// both share one address.
class ZEMBRIX_API CLocalizedBarcodeElement : public CRegionObjectElement {
public:
    // A mask of BarcodeFormat bits, and their names.
    virtual unsigned long long GetPossibleFormats() const = 0;
    virtual const char* GetPossibleFormatsString() const = 0;
    virtual int GetAngle() const = 0;
    virtual int GetModuleSize() const = 0;
    virtual int GetConfidence() const = 0;
    virtual int SetPossibleFormats(unsigned long long formats) = 0;
    // An error code.
    virtual int SetLocation(const basic_structures::CQuadrilateral& location) = 0;

protected:
    ~CLocalizedBarcodeElement() override;
};

class CExtendedBarcodeResult;

// A decoded barcode. What its getters return belongs to the element and stays valid until it
// goes, also after a setter replaced it. Its only base is the element base.
class ZEMBRIX_API CDecodedBarcodeElement : public CRegionObjectElement {
public:
    virtual BarcodeFormat GetFormat() const = 0;
    virtual const char* GetFormatString() const = 0;
    // UTF-8.
    virtual const char* GetText() const = 0;
    virtual const unsigned char* GetBytes() const = 0;
    virtual int GetBytesLength() const = 0;
    // Null when the symbology has none.
    virtual const CBarcodeDetails* GetDetails() const = 0;
    virtual bool IsDPM() const = 0;
    virtual bool IsMirrored() const = 0;
    virtual int GetAngle() const = 0;
    virtual int GetModuleSize() const = 0;
    virtual int GetConfidence() const = 0;
    virtual int GetExtendedBarcodeResultsCount() const = 0;
    // Belongs to the element; null for an index out of range.
    virtual const CExtendedBarcodeResult* GetExtendedBarcodeResult(int index) const = 0;
    // Each answers an error code. The format also sets the format's name (empty for a mask that
    // is no single format); a null text sets an empty one; the bytes are copied.
    virtual int SetFormat(BarcodeFormat format) = 0;
    virtual int SetText(const char* text) = 0;
    virtual int SetBytes(const unsigned char* bytes, int bytesLength) = 0;
    virtual int SetConfidence(int confidence) = 0;
    virtual int SetLocation(const basic_structures::CQuadrilateral& location) = 0;

protected:
    ~CDecodedBarcodeElement() override;
};

// One reading of a decoded barcode, with the image it was sampled from.
class ZEMBRIX_API CExtendedBarcodeResult : public CDecodedBarcodeElement {
public:
    virtual ExtendedBarcodeResultType GetExtendedBarcodeResultType() const = 0;
    virtual int GetDeformation() const = 0;
    virtual int GetClarity() const = 0;
    // Belongs to the result; null when it has none.
    virtual const basic_structures::CImageData* GetSamplingImage() const = 0;

protected:
    ~CExtendedBarcodeResult() override;
};

// A zone that may hold a barcode: a location and the formats it may be of.
class ZEMBRIX_API CCandidateBarcodeZone {
public:
    CCandidateBarcodeZone();
    CCandidateBarcodeZone(const basic_structures::CQuadrilateral& location, unsigned long long possibleFormats);
    CCandidateBarcodeZone(const CCandidateBarcodeZone& other);
    CCandidateBarcodeZone(CCandidateBarcodeZone&& other) noexcept;
    CCandidateBarcodeZone& operator=(const CCandidateBarcodeZone& other);
    CCandidateBarcodeZone& operator=(CCandidateBarcodeZone&& other) noexcept;
    ~CCandidateBarcodeZone();

    basic_structures::CQuadrilateral GetLocation() const;
    int SetLocation(const basic_structures::CQuadrilateral& location);
    unsigned long long GetPossibleFormats() const;
    int SetPossibleFormats(unsigned long long formats);

private:
    basic_structures::CQuadrilateral location;
    unsigned long long possibleFormats = 0;
};

// A barcode's image after its deformation was resisted, with the barcode's location and format.
// The value owns its image, which it gives back through the release function it was given (null:
// the image is the caller's). Copies hold a copy of the image that they free themselves.
class ZEMBRIX_API CDeformationResistedBarcode {
public:
    using ImageReleaser = void (*)(basic_structures::CImageData* image);

    CDeformationResistedBarcode();
    CDeformationResistedBarcode(basic_structures::CImageData* image, ImageReleaser releaser,
                                const basic_structures::CQuadrilateral& location, BarcodeFormat format);
    CDeformationResistedBarcode(const CDeformationResistedBarcode& other);
    // Takes the image over; the source is left without one.
    CDeformationResistedBarcode(CDeformationResistedBarcode&& other) noexcept;
    CDeformationResistedBarcode& operator=(const CDeformationResistedBarcode& other);
    CDeformationResistedBarcode& operator=(CDeformationResistedBarcode&& other) noexcept;
    ~CDeformationResistedBarcode();

    // Null when it has none.
    const basic_structures::CImageData* GetImageData() const;
    // Gives the image held before back, then takes this one over.
    void SetImageData(basic_structures::CImageData* image, ImageReleaser releaser);
    basic_structures::CQuadrilateral GetLocation() const;
    int SetLocation(const basic_structures::CQuadrilateral& location);
    BarcodeFormat GetFormat() const;
    int SetFormat(BarcodeFormat format);

private:
    void ReleaseImage() noexcept;

    basic_structures::CImageData* image = nullptr;
    ImageReleaser releaser = nullptr;
    basic_structures::CQuadrilateral location;
    BarcodeFormat format = BF_NULL;
};

// Units of the barcode reader. Items handed out belong to the unit and stay valid while it lives
// (the stand-in holds the item it answers for the thread that asked until that thread asks the unit
// again or ends, and gives back the rest of what removal, setting and replacement take away at
// once). Index
// errors answer EC_INDEX_INVALID, null items EC_NULL_POINTER, an element of another kind than the
// unit lists EC_PARAMETER_VALUE_INVALID. Add and Set store a copy mapped into the unit's own
// coordinates: first through `matrixToOriginalImage`, then through the unit's
// TMT_ORIGINAL_TO_LOCAL_IMAGE matrix.
class ZEMBRIX_API CCandidateBarcodeZonesUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Copies the zone at `index` into `zone`.
    virtual int GetCandidateBarcodeZone(int index, CCandidateBarcodeZone* zone) const = 0;
    virtual void RemoveAllCandidateBarcodeZones() = 0;
    virtual int RemoveCandidateBarcodeZone(int index) = 0;
    virtual int AddCandidateBarcodeZone(const CCandidateBarcodeZone& zone,
                                        const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;
    virtual int SetCandidateBarcodeZone(int index, const CCandidateBarcodeZone& zone,
                                        const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CCandidateBarcodeZonesUnit() override;
};

class ZEMBRIX_API CLocalizedBarcodesUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual const CLocalizedBarcodeElement* GetLocalizedBarcode(int index) const = 0;
    virtual const CLocalizedBarcodeElement* operator[](int index) const = 0;
    virtual void RemoveAllLocalizedBarcodes() = 0;
    virtual int RemoveLocalizedBarcode(int index) = 0;
    virtual int AddLocalizedBarcode(const CLocalizedBarcodeElement* element,
                                    const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;
    virtual int SetLocalizedBarcode(int index, const CLocalizedBarcodeElement* element,
                                    const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CLocalizedBarcodesUnit() override;
};

class ZEMBRIX_API CDecodedBarcodesUnit : public CIntermediateResultUnit {
public:
    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual const CDecodedBarcodeElement* GetDecodedBarcode(int index) const = 0;
    virtual const CDecodedBarcodeElement* operator[](int index) const = 0;
    virtual void RemoveAllDecodedBarcodes() = 0;
    virtual int RemoveDecodedBarcode(int index) = 0;
    // Puts a copy of the barcode after those the unit holds.
    virtual int SetDecodedBarcode(const CDecodedBarcodeElement* element,
                                  const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CDecodedBarcodesUnit() override;
};

// The image the barcodes were read from, scaled. The image belongs to the unit and stays valid
// until the unit goes, also after SetImageData replaced it (an image that GetImageData never
// answered goes when replaced); SetImageData keeps a copy:
// EC_NULL_POINTER for null.
class ZEMBRIX_API CScaledBarcodeImageUnit : public CIntermediateResultUnit {
public:
    virtual const basic_structures::CImageData* GetImageData() const = 0;
    virtual int SetImageData(const basic_structures::CImageData* imageData) = 0;

protected:
    ~CScaledBarcodeImageUnit() override;
};

class ZEMBRIX_API CDeformationResistedBarcodeImageUnit : public CIntermediateResultUnit {
public:
    // A copy of the unit's barcode.
    virtual CDeformationResistedBarcode GetDeformationResistedBarcode() const = 0;
    // Keeps a copy, its location mapped as the list units map theirs.
    virtual int SetDeformationResistedBarcode(const CDeformationResistedBarcode& barcode,
                                              const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CDeformationResistedBarcodeImageUnit() override;
};

// A barcode's image with its missing parts complemented, and where the barcode lies. The image
// belongs to the unit.
class ZEMBRIX_API CComplementedBarcodeImageUnit : public CIntermediateResultUnit {
public:
    virtual const basic_structures::CImageData* GetImageData() const = 0;
    virtual basic_structures::CQuadrilateral GetLocation() const = 0;
    virtual int SetLocation(const basic_structures::CQuadrilateral& location,
                            const double matrixToOriginalImage[9] = basic_structures::IDENTITY_MATRIX) = 0;

protected:
    ~CComplementedBarcodeImageUnit() override;
};

} // namespace intermediate_results
} // namespace kex
} // namespace zembrix
