// The stand-in barcode library's region elements and units. They share the core's unit base and
// probes (IntermediateResultImpl.h), so the core's reference counts, live counts and injected
// codes reach them too.
#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "IntermediateResultImpl.h"
#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace standin {

// Raised by each constructor and lowered by the destructor of CCandidateBarcodeZone and
// CDeformationResistedBarcode respectively.
extern std::atomic<long> liveCandidateBarcodeZones;
extern std::atomic<long> liveDeformationResistedBarcodes;

using kex::intermediate_results::CDecodedBarcodeElement;
using kex::intermediate_results::CExtendedBarcodeResult;
using kex::intermediate_results::CLocalizedBarcodeElement;

// A heap copy of the image that frees its own pixels; null for null.
basic_structures::CImageData* CopyImageData(const basic_structures::CImageData* image);
// The release function of images that this library hands to deformation-resisted values.
void DeleteImageData(basic_structures::CImageData* image);

// Texts and byte runs handed out stay until their element goes: a setter keeps the old one.
class KeptTexts {
public:
    // std::list never moves its elements when one is added, so every pointer returned earlier
    // stays valid; nothing is ever removed, so memory grows by one string per call. It has no lock
    // of its own: setters call it under their element's mutex.
    const char* Keep(std::string text) {
        texts.push_back(std::move(text));
        return texts.back().c_str();
    }

private:
    std::list<std::string> texts;
};

// Counting, probes and the reference element of every barcode element.
template <typename Interface, typename Concrete>
class BarcodeElementBase : public basic_structures::CCloneableImpl<Interface, Concrete>,
                           public Counted,
                           public Injectable,
                           private Live<liveRegionElements> {
    using Cloneable = basic_structures::CCloneableImpl<Interface, Concrete>;

public:
    // Hold takes a reference on the reference element, which the destructor gives back.
    BarcodeElementBase(const basic_structures::CQuadrilateral& location,
                       const intermediate_results::CRegionObjectElement* reference)
        : location(location), reference(Hold(reference)) {}
    // The copy shares the same reference element, taking one more reference on it; the location is
    // read through the locked getter.
    BarcodeElementBase(const BarcodeElementBase& other)
        : Cloneable(other),
          Counted(other),
          Injectable(other),
          Live<liveRegionElements>(other),
          location(other.GetLocation()),
          reference(Hold(other.reference)) {}
    // Gives back the reference taken by Hold in either constructor.
    ~BarcodeElementBase() override {
        if (reference != nullptr) reference->Release();
    }

    basic_structures::CQuadrilateral GetLocation() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return location;
    }
    // No lock: the reference element never changes after construction.
    const intermediate_results::CRegionObjectElement* GetReferenceElement() const override { return reference; }
    // Barcode elements hold no image of their own; an extended result's image is its sampling image.
    const basic_structures::CImageData* GetImageData() const override { return nullptr; }
    // A non-zero injected code is returned with the location unchanged.
    int SetLocation(const basic_structures::CQuadrilateral& newLocation) override {
        if (const int code = Injected()) return code;
        std::lock_guard<std::mutex> lock(mutex);
        location = newLocation;
        return EC_OK;
    }

    int References() const override { return this->GetReferenceCount(); }

protected:
    // Mutable so const getters can lock it; derived elements guard their own fields with it too.
    mutable std::mutex mutex;

private:
    // Retain is called through const_cast because the stored pointer is non-const; null stays
    // null.
    static intermediate_results::CRegionObjectElement* Hold(const intermediate_results::CRegionObjectElement* element) {
        return element != nullptr ? const_cast<intermediate_results::CRegionObjectElement*>(element)->Retain() : nullptr;
    }

    basic_structures::CQuadrilateral location;
    intermediate_results::CRegionObjectElement* reference;
};

struct LocalizedValues {
    basic_structures::CQuadrilateral location;
    // All numbers default to zero, the mask to no format.
    unsigned long long possibleFormats = 0;
    int angle = 0;
    int moduleSize = 0;
    int confidence = 0;
};

class LocalizedBarcodeElementImpl final : public BarcodeElementBase<CLocalizedBarcodeElement, LocalizedBarcodeElementImpl> {
public:
    LocalizedBarcodeElementImpl(const LocalizedValues& values, const intermediate_results::CRegionObjectElement* reference);
    LocalizedBarcodeElementImpl(const LocalizedBarcodeElementImpl& other);

    // Angle, module size and confidence have no setters, so their getters need no lock.
    int GetElementType() const override { return kex::intermediate_results::BET_LOCALIZED_BARCODE; }
    unsigned long long GetPossibleFormats() const override;
    const char* GetPossibleFormatsString() const override;
    int GetAngle() const override { return angle; }
    int GetModuleSize() const override { return moduleSize; }
    int GetConfidence() const override { return confidence; }
    int SetPossibleFormats(unsigned long long formats) override;

private:
    KeptTexts kept;
    unsigned long long possibleFormats;
    // Points into kept, which is declared first and so exists before this is initialized.
    const char* possibleFormatsString;
    int angle;
    int moduleSize;
    int confidence;
};

// What a decoded barcode and each of its readings hold.
struct DecodedValues {
    kex::BarcodeFormat format = kex::BF_NULL;
    // Stored as given; it is not checked against format.
    std::string formatString;
    std::string text;
    // A std::string so the raw bytes may hold zeros.
    std::string bytes;
    basic_structures::CQuadrilateral location;
    int angle = 0;
    int moduleSize = 0;
    int confidence = 0;
    bool isDPM = false;
    bool isMirrored = false;
};

// Shared by decoded elements and their extended readings; its members are defined in the source
// file and instantiated there for those two pairs only.
template <typename Interface, typename Concrete>
class DecodedElementBase : public BarcodeElementBase<Interface, Concrete> {
    using Base = BarcodeElementBase<Interface, Concrete>;

public:
    // Takes the details and the extended results (one reference each) over.
    DecodedElementBase(const DecodedValues& values, std::unique_ptr<kex::CBarcodeDetails> details,
                       std::vector<CExtendedBarcodeResult*> extended,
                       const intermediate_results::CRegionObjectElement* reference);
    DecodedElementBase(const DecodedElementBase& other);
    ~DecodedElementBase() override;

    int GetElementType() const override { return kex::intermediate_results::BET_DECODED_BARCODE; }
    kex::BarcodeFormat GetFormat() const override;
    const char* GetFormatString() const override;
    const char* GetText() const override;
    const unsigned char* GetBytes() const override;
    int GetBytesLength() const override;
    const kex::CBarcodeDetails* GetDetails() const override { return details.get(); }
    bool IsDPM() const override { return isDPM; }
    bool IsMirrored() const override { return isMirrored; }
    // No setter changes angle, module size, DPM or mirror flags, so these getters take no lock.
    int GetAngle() const override { return angle; }
    int GetModuleSize() const override { return moduleSize; }
    int GetConfidence() const override;
    // The list is fixed at construction, so the count never changes.
    int GetExtendedBarcodeResultsCount() const override { return static_cast<int>(extended.size()); }
    const CExtendedBarcodeResult* GetExtendedBarcodeResult(int index) const override;
    int SetFormat(kex::BarcodeFormat format) override;
    int SetText(const char* text) override;
    int SetBytes(const unsigned char* bytes, int bytesLength) override;
    int SetConfidence(int confidence) override;

private:
    // Pointer and length are kept together because the bytes may contain zeros, so the length
    // cannot be found from the pointer.
    struct Run {
        const unsigned char* bytes;
        int length;
    };

    // Declared before every pointer into it, so it is constructed before any initializer calls
    // Keep.
    KeptTexts kept;
    kex::BarcodeFormat format;
    const char* formatString;
    const char* text;
    Run bytes;
    int angle;
    int moduleSize;
    int confidence;
    bool isDPM;
    bool isMirrored;
    // The element owns its details and frees them with itself.
    std::unique_ptr<kex::CBarcodeDetails> details;
    // Each pointer carries one reference owned by this element.
    std::vector<CExtendedBarcodeResult*> extended;
};

class DecodedBarcodeElementImpl final : public DecodedElementBase<CDecodedBarcodeElement, DecodedBarcodeElementImpl> {
public:
    using DecodedElementBase::DecodedElementBase;
};

struct ExtendedValues {
    // By default a reading is a standard result with zero deformation and clarity.
    kex::intermediate_results::ExtendedBarcodeResultType type = kex::intermediate_results::EBRT_STANDARD_RESULT;
    int deformation = 0;
    int clarity = 0;
};

class ExtendedBarcodeResultImpl final : public DecodedElementBase<CExtendedBarcodeResult, ExtendedBarcodeResultImpl> {
public:
    ExtendedBarcodeResultImpl(const DecodedValues& values, std::unique_ptr<kex::CBarcodeDetails> details,
                              const ExtendedValues& extendedValues,
                              std::shared_ptr<const basic_structures::CImageData> samplingImage,
                              const intermediate_results::CRegionObjectElement* reference);

    kex::intermediate_results::ExtendedBarcodeResultType GetExtendedBarcodeResultType() const override {
        return extendedValues.type;
    }
    int GetDeformation() const override { return extendedValues.deformation; }
    int GetClarity() const override { return extendedValues.clarity; }
    // The image stays alive at least as long as this reading holds its shared pointer.
    const basic_structures::CImageData* GetSamplingImage() const override { return samplingImage.get(); }

private:
    ExtendedValues extendedValues;
    std::shared_ptr<const basic_structures::CImageData> samplingImage;
};

namespace unit_types = intermediate_results;
using kex::intermediate_results::CCandidateBarcodeZone;
using kex::intermediate_results::CDeformationResistedBarcode;

class CandidateBarcodeZonesUnitImpl final
    : public ValueListUnit<kex::intermediate_results::CCandidateBarcodeZonesUnit, CandidateBarcodeZonesUnitImpl,
                           unit_types::IRUT_CANDIDATE_BARCODE_ZONES, CCandidateBarcodeZone> {
public:
    // Only the location is mapped; the possible formats are kept as they were.
    CCandidateBarcodeZone Map(const CCandidateBarcodeZone& zone, const double* matrix, const double* local) const {
        CCandidateBarcodeZone mapped(zone);
        mapped.SetLocation(MapQuadrilateral(zone.GetLocation(), matrix, local));
        return mapped;
    }

    int GetCandidateBarcodeZone(int index, CCandidateBarcodeZone* zone) const override { return DoGet(index, zone); }
    void RemoveAllCandidateBarcodeZones() override { DoRemoveAll(); }
    int RemoveCandidateBarcodeZone(int index) override { return DoRemove(index); }
    int AddCandidateBarcodeZone(const CCandidateBarcodeZone& zone, const double* matrix) override {
        // Passes -1 as the index; the set methods below never reach DoPut with a negative index.
        return DoPut(-1, zone, matrix);
    }
    int SetCandidateBarcodeZone(int index, const CCandidateBarcodeZone& zone, const double* matrix) override {
        // Any negative index is rejected here, so a set is never taken as an add.
        return index < 0 ? EC_INDEX_INVALID : DoPut(index, zone, matrix);
    }
};

class LocalizedBarcodesUnitImpl final
    : public ElementListUnit<kex::intermediate_results::CLocalizedBarcodesUnit, LocalizedBarcodesUnitImpl,
                             unit_types::IRUT_LOCALIZED_BARCODES, CLocalizedBarcodeElement> {
public:
    const CLocalizedBarcodeElement* GetLocalizedBarcode(int index) const override { return At(index); }
    const CLocalizedBarcodeElement* operator[](int index) const override { return At(index); }
    void RemoveAllLocalizedBarcodes() override { DoRemoveAll(); }
    int RemoveLocalizedBarcode(int index) override { return DoRemove(index); }
    int AddLocalizedBarcode(const CLocalizedBarcodeElement* element, const double* matrix) override {
        return DoPut(-1, element, matrix);
    }
    int SetLocalizedBarcode(int index, const CLocalizedBarcodeElement* element, const double* matrix) override {
        // Any negative index is rejected here, so a set is never taken as an add.
        return index < 0 ? EC_INDEX_INVALID : DoPut(index, element, matrix);
    }
};

class DecodedBarcodesUnitImpl final
    : public ElementListUnit<kex::intermediate_results::CDecodedBarcodesUnit, DecodedBarcodesUnitImpl,
                             unit_types::IRUT_DECODED_BARCODES, CDecodedBarcodeElement> {
public:
    const CDecodedBarcodeElement* GetDecodedBarcode(int index) const override { return At(index); }
    const CDecodedBarcodeElement* operator[](int index) const override { return At(index); }
    void RemoveAllDecodedBarcodes() override { DoRemoveAll(); }
    int RemoveDecodedBarcode(int index) override { return DoRemove(index); }
    // Passes -1 to DoPut, the same index the add methods of the other list units use.
    int SetDecodedBarcode(const CDecodedBarcodeElement* element, const double* matrix) override {
        return DoPut(-1, element, matrix);
    }
};

using ScaledBarcodeImageUnitImpl =
    ImageUnitImpl<kex::intermediate_results::CScaledBarcodeImageUnit, unit_types::IRUT_SCALED_BARCODE_IMAGE>;

class DeformationResistedBarcodeImageUnitImpl final
    : public UnitBase<kex::intermediate_results::CDeformationResistedBarcodeImageUnit,
                      DeformationResistedBarcodeImageUnitImpl, unit_types::IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE> {
public:
    // Holds a default-constructed barcode, with no image.
    DeformationResistedBarcodeImageUnitImpl() = default;
    explicit DeformationResistedBarcodeImageUnitImpl(CDeformationResistedBarcode barcode);
    DeformationResistedBarcodeImageUnitImpl(const DeformationResistedBarcodeImageUnitImpl& other);

    CDeformationResistedBarcode GetDeformationResistedBarcode() const override;
    int SetDeformationResistedBarcode(const CDeformationResistedBarcode& barcode, const double* matrix) override;

    void CopyContentFrom(const DeformationResistedBarcodeImageUnitImpl& other);

private:
    // Guards barcode; getter, setter and CopyContentFrom all lock it.
    mutable std::mutex mutex;
    CDeformationResistedBarcode barcode;
};

class ComplementedBarcodeImageUnitImpl final
    : public UnitBase<kex::intermediate_results::CComplementedBarcodeImageUnit, ComplementedBarcodeImageUnitImpl,
                      unit_types::IRUT_COMPLEMENTED_BARCODE_IMAGE> {
public:
    ComplementedBarcodeImageUnitImpl() = default;
    ComplementedBarcodeImageUnitImpl(std::shared_ptr<const basic_structures::CImageData> image,
                                     const basic_structures::CQuadrilateral& location);
    ComplementedBarcodeImageUnitImpl(const ComplementedBarcodeImageUnitImpl& other);

    const basic_structures::CImageData* GetImageData() const override;
    basic_structures::CQuadrilateral GetLocation() const override;
    int SetLocation(const basic_structures::CQuadrilateral& location, const double* matrix) override;

    void CopyContentFrom(const ComplementedBarcodeImageUnitImpl& other);

private:
    mutable std::mutex mutex;
    // An image handed out stays until the unit goes: the bridge shares it with Java on a reference
    // to the unit. One that no getter answered goes when replaced.
    std::shared_ptr<const basic_structures::CImageData> image;
    // Set by GetImageData when a non-null image is handed out; cleared when CopyContentFrom
    // installs a new image.
    mutable bool answered = false;
    // Grows by one for each answered image replaced; all are freed only with the unit.
    std::vector<std::shared_ptr<const basic_structures::CImageData>> retired;
    basic_structures::CQuadrilateral location;
};

} // namespace standin
} // namespace zembrix
