// The barcode library's region elements, units and their values.
#include <new>
#include <utility>

#include "BarcodeIntermediateImpl.h"
#include "BarcodeReading.h"

namespace zembrix {

namespace kex {

namespace intermediate_results {

// Out of line, so that the library holds each class's type information.
CLocalizedBarcodeElement::~CLocalizedBarcodeElement() = default;
// Each of these destructors is empty; members and bases are destroyed in the usual way.
CDecodedBarcodeElement::~CDecodedBarcodeElement() = default;
CExtendedBarcodeResult::~CExtendedBarcodeResult() = default;
CCandidateBarcodeZonesUnit::~CCandidateBarcodeZonesUnit() = default;
CLocalizedBarcodesUnit::~CLocalizedBarcodesUnit() = default;
CDecodedBarcodesUnit::~CDecodedBarcodesUnit() = default;
CScaledBarcodeImageUnit::~CScaledBarcodeImageUnit() = default;
CDeformationResistedBarcodeImageUnit::~CDeformationResistedBarcodeImageUnit() = default;
CComplementedBarcodeImageUnit::~CComplementedBarcodeImageUnit() = default;

using basic_structures::CImageData;
using basic_structures::CQuadrilateral;

// --- candidate zones ---

CCandidateBarcodeZone::CCandidateBarcodeZone() { ++standin::liveCandidateBarcodeZones; }

// Every constructor adds one to liveCandidateBarcodeZones and the destructor takes one away, so
// LiveCandidateBarcodeZoneCount gives the number of zones alive at any moment.
CCandidateBarcodeZone::CCandidateBarcodeZone(const CQuadrilateral& location, unsigned long long possibleFormats)
    : location(location), possibleFormats(possibleFormats) {
    ++standin::liveCandidateBarcodeZones;
}

// The location and format mask are copied by value; the new zone counts as one more live zone.
CCandidateBarcodeZone::CCandidateBarcodeZone(const CCandidateBarcodeZone& other)
    : location(other.location), possibleFormats(other.possibleFormats) {
    ++standin::liveCandidateBarcodeZones;
}

// Both fields are plain values, so moving copies them and leaves the source unchanged; the source
// still counts as alive until its own destructor runs.
CCandidateBarcodeZone::CCandidateBarcodeZone(CCandidateBarcodeZone&& other) noexcept
    : location(other.location), possibleFormats(other.possibleFormats) {
    ++standin::liveCandidateBarcodeZones;
}

// Assignment neither creates nor destroys a zone, so the defaulted operators leave the live count
// alone.
CCandidateBarcodeZone& CCandidateBarcodeZone::operator=(const CCandidateBarcodeZone& other) = default;
CCandidateBarcodeZone& CCandidateBarcodeZone::operator=(CCandidateBarcodeZone&& other) noexcept = default;

CCandidateBarcodeZone::~CCandidateBarcodeZone() { --standin::liveCandidateBarcodeZones; }

CQuadrilateral CCandidateBarcodeZone::GetLocation() const { return location; }

// Any quadrilateral is accepted; the result is always EC_OK.
int CCandidateBarcodeZone::SetLocation(const CQuadrilateral& newLocation) {
    location = newLocation;
    return EC_OK;
}

unsigned long long CCandidateBarcodeZone::GetPossibleFormats() const { return possibleFormats; }

// Any mask is stored as given, zero included; no bit is checked against known formats.
int CCandidateBarcodeZone::SetPossibleFormats(unsigned long long formats) {
    possibleFormats = formats;
    return EC_OK;
}

// --- deformation-resisted barcodes ---

CDeformationResistedBarcode::CDeformationResistedBarcode() { ++standin::liveDeformationResistedBarcodes; }

// Takes over the image: the releaser is called on it when the image is replaced or the value is
// destroyed. A null releaser means this value never frees the image.
CDeformationResistedBarcode::CDeformationResistedBarcode(CImageData* image, ImageReleaser releaser,
                                                         const CQuadrilateral& location, BarcodeFormat format)
    : image(image), releaser(releaser), location(location), format(format) {
    ++standin::liveDeformationResistedBarcodes;
}

// The copy gets its own heap image from CopyImageData and frees it with DeleteImageData, whatever
// releaser the source used. A null source image gives a null image and null releaser. The releaser
// initializer reads the member image set just before it, which holds only if image is declared
// ahead of releaser.
CDeformationResistedBarcode::CDeformationResistedBarcode(const CDeformationResistedBarcode& other)
    : image(standin::CopyImageData(other.image)),
      releaser(image != nullptr ? &standin::DeleteImageData : nullptr),
      location(other.location),
      format(other.format) {
    ++standin::liveDeformationResistedBarcodes;
}

// The source gives up its image and releaser, so its destructor will not free the image now owned
// here; it still counts as alive until destroyed.
CDeformationResistedBarcode::CDeformationResistedBarcode(CDeformationResistedBarcode&& other) noexcept
    : image(other.image), releaser(other.releaser), location(other.location), format(other.format) {
    other.image = nullptr;
    other.releaser = nullptr;
    ++standin::liveDeformationResistedBarcodes;
}

// Self-assignment returns at once. Otherwise the image is copied first, then SetImageData frees
// the old one with its old releaser and installs the copy.
CDeformationResistedBarcode& CDeformationResistedBarcode::operator=(const CDeformationResistedBarcode& other) {
    if (this == &other) return *this;
    CImageData* copy = standin::CopyImageData(other.image);
    SetImageData(copy, copy != nullptr ? &standin::DeleteImageData : nullptr);
    location = other.location;
    format = other.format;
    return *this;
}

// The image held here is freed before the source's image and releaser are taken; the source is
// left without an image so only this value will free it.
CDeformationResistedBarcode& CDeformationResistedBarcode::operator=(CDeformationResistedBarcode&& other) noexcept {
    if (this == &other) return *this;
    ReleaseImage();
    image = other.image;
    releaser = other.releaser;
    other.image = nullptr;
    other.releaser = nullptr;
    location = other.location;
    format = other.format;
    return *this;
}

// Frees the owned image, if any, then lowers the live count.
CDeformationResistedBarcode::~CDeformationResistedBarcode() {
    ReleaseImage();
    --standin::liveDeformationResistedBarcodes;
}

// The fields are cleared before the releaser runs, so this value never points at an image being
// freed. Nothing is called unless both the image and the releaser are non-null.
void CDeformationResistedBarcode::ReleaseImage() noexcept {
    CImageData* held = image;
    ImageReleaser release = releaser;
    image = nullptr;
    releaser = nullptr;
    if (held != nullptr && release != nullptr) release(held);
}

// The pointer stays owned by this value and is freed by the next SetImageData with another image,
// an assignment or destruction.
const CImageData* CDeformationResistedBarcode::GetImageData() const { return image; }

// Passing the image already held only changes how it will be freed; releasing it here would free
// the very image being set.
void CDeformationResistedBarcode::SetImageData(CImageData* newImage, ImageReleaser newReleaser) {
    if (newImage == image) {
        releaser = newReleaser;
        return;
    }
    // The old image goes with its old releaser before ownership of the new one is taken.
    ReleaseImage();
    image = newImage;
    releaser = newReleaser;
}

CQuadrilateral CDeformationResistedBarcode::GetLocation() const { return location; }

// Any quadrilateral is accepted; the result is always EC_OK.
int CDeformationResistedBarcode::SetLocation(const CQuadrilateral& newLocation) {
    location = newLocation;
    return EC_OK;
}

BarcodeFormat CDeformationResistedBarcode::GetFormat() const { return format; }

// Any format value is stored as given; the result is always EC_OK.
int CDeformationResistedBarcode::SetFormat(BarcodeFormat newFormat) {
    format = newFormat;
    return EC_OK;
}

} // namespace intermediate_results

// Makes an element with all-default values and no reference element; an allocation failure gives
// nullptr instead of an exception.
intermediate_results::CLocalizedBarcodeElement* CBarcodeReaderModule::CreateLocalizedBarcodeElement() {
    try {
        return new standin::LocalizedBarcodeElementImpl(standin::LocalizedValues(), nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Default values, no details, no extended results and no reference element; nullptr if allocation
// fails.
intermediate_results::CDecodedBarcodeElement* CBarcodeReaderModule::CreateDecodedBarcodeElement() {
    try {
        return new standin::DecodedBarcodeElementImpl(standin::DecodedValues(), nullptr, {}, nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace kex

namespace standin {

// Atomic so constructions and destructions on several threads count correctly; both start at zero.
std::atomic<long> liveCandidateBarcodeZones{0};
std::atomic<long> liveDeformationResistedBarcodes{0};

using basic_structures::CImageData;
using basic_structures::CQuadrilateral;

// CopyImage returns a smart pointer whose ownership passes to the caller here; the result must be
// freed with DeleteImageData.
CImageData* CopyImageData(const CImageData* image) { return image != nullptr ? CopyImage(*image).release() : nullptr; }

// Pairs with CopyImageData; deleting null does nothing.
void DeleteImageData(CImageData* image) { delete image; }

// --- localized barcodes ---

LocalizedBarcodeElementImpl::LocalizedBarcodeElementImpl(const LocalizedValues& values,
                                                         const intermediate_results::CRegionObjectElement* reference)
    : BarcodeElementBase(values.location, reference),
      possibleFormats(values.possibleFormats),
      possibleFormatsString(kept.Keep(BarcodeFormatNames(values.possibleFormats))),
      angle(values.angle),
      moduleSize(values.moduleSize),
      confidence(values.confidence) {}

// Format mask and string are read through the locked getters of the source. The string is copied
// into this element's own KeptTexts, so its pointer does not depend on the source living on.
LocalizedBarcodeElementImpl::LocalizedBarcodeElementImpl(const LocalizedBarcodeElementImpl& other)
    : BarcodeElementBase(other),
      possibleFormats(other.GetPossibleFormats()),
      possibleFormatsString(kept.Keep(other.GetPossibleFormatsString())),
      angle(other.angle),
      moduleSize(other.moduleSize),
      confidence(other.confidence) {}

// Locked because SetPossibleFormats may change the mask on another thread.
unsigned long long LocalizedBarcodeElementImpl::GetPossibleFormats() const {
    std::lock_guard<std::mutex> lock(mutex);
    return possibleFormats;
}

// The pointer stays valid until the element is destroyed, even after later SetPossibleFormats
// calls, since KeptTexts never drops a string.
const char* LocalizedBarcodeElementImpl::GetPossibleFormatsString() const {
    std::lock_guard<std::mutex> lock(mutex);
    return possibleFormatsString;
}

// A non-zero injected code is returned with nothing changed. The names are built before the lock
// so formatting never holds the mutex; each call keeps one more string in the element.
int LocalizedBarcodeElementImpl::SetPossibleFormats(unsigned long long formats) {
    if (const int code = Injected()) return code;
    std::string names = BarcodeFormatNames(formats);
    std::lock_guard<std::mutex> lock(mutex);
    possibleFormats = formats;
    possibleFormatsString = kept.Keep(std::move(names));
    return EC_OK;
}

// --- decoded barcodes and their readings ---

template <typename Interface, typename Concrete>
DecodedElementBase<Interface, Concrete>::DecodedElementBase(const DecodedValues& values,
                                                            std::unique_ptr<kex::CBarcodeDetails> details,
                                                            std::vector<CExtendedBarcodeResult*> extended,
                                                            const intermediate_results::CRegionObjectElement* reference)
    : Base(values.location, reference),
      format(values.format),
      formatString(kept.Keep(values.formatString)),
      text(kept.Keep(values.text)),
      bytes{},
      angle(values.angle),
      moduleSize(values.moduleSize),
      confidence(values.confidence),
      isDPM(values.isDPM),
      isMirrored(values.isMirrored),
      details(std::move(details)),
      extended(std::move(extended)) {
    // The bytes are kept as a std::string so zero bytes survive, and their length comes from the
    // source string, not from the kept pointer.
    const char* held = kept.Keep(values.bytes);
    bytes = {reinterpret_cast<const unsigned char*>(held), static_cast<int>(values.bytes.size())};
}

// Scalar fields are read through the source's locked getters; details and every extended result
// are cloned, so the copy owns its own and releases them when destroyed.
template <typename Interface, typename Concrete>
DecodedElementBase<Interface, Concrete>::DecodedElementBase(const DecodedElementBase& other)
    : Base(other),
      format(other.GetFormat()),
      formatString(kept.Keep(other.GetFormatString())),
      text(kept.Keep(other.GetText())),
      bytes{},
      angle(other.angle),
      moduleSize(other.moduleSize),
      confidence(other.GetConfidence()),
      isDPM(other.isDPM),
      isMirrored(other.isMirrored) {
    {
        // Pointer and length are read under the source's one lock, so they come from the same
        // SetBytes call.
        std::lock_guard<std::mutex> lock(other.mutex);
        const char* copied =
            kept.Keep(std::string(reinterpret_cast<const char*>(other.bytes.bytes), static_cast<std::size_t>(other.bytes.length)));
        bytes = {reinterpret_cast<const unsigned char*>(copied), other.bytes.length};
    }
    // A source without details gives a copy without details; a clone that returns null is reported
    // as bad_alloc.
    if (other.details != nullptr) {
        details.reset(other.details->Clone());
        if (details == nullptr) throw std::bad_alloc();
    }
    extended.reserve(other.extended.size());
    for (const CExtendedBarcodeResult* reading : other.extended) {
        // Clone returns the base interface, so the result is cast back to the reading's type; each
        // copy holds one reference that the destructor releases.
        auto* copy = static_cast<CExtendedBarcodeResult*>(reading->Clone());
        if (copy == nullptr) throw std::bad_alloc();
        extended.push_back(copy);
    }
}

template <typename Interface, typename Concrete>
DecodedElementBase<Interface, Concrete>::~DecodedElementBase() {
    // Releases the one reference held on each reading, whether taken over in the constructor or
    // made by cloning.
    for (CExtendedBarcodeResult* reading : extended) reading->Release();
}

template <typename Interface, typename Concrete>
kex::BarcodeFormat DecodedElementBase<Interface, Concrete>::GetFormat() const {
    // The getters lock because the setters below change these fields on any thread.
    std::lock_guard<std::mutex> lock(this->mutex);
    return format;
}

template <typename Interface, typename Concrete>
const char* DecodedElementBase<Interface, Concrete>::GetFormatString() const {
    std::lock_guard<std::mutex> lock(this->mutex);
    return formatString;
}

template <typename Interface, typename Concrete>
const char* DecodedElementBase<Interface, Concrete>::GetText() const {
    std::lock_guard<std::mutex> lock(this->mutex);
    // The pointer stays valid until the element goes, after any number of SetText calls.
    return text;
}

template <typename Interface, typename Concrete>
const unsigned char* DecodedElementBase<Interface, Concrete>::GetBytes() const {
    std::lock_guard<std::mutex> lock(this->mutex);
    return bytes.bytes;
}

template <typename Interface, typename Concrete>
int DecodedElementBase<Interface, Concrete>::GetBytesLength() const {
    std::lock_guard<std::mutex> lock(this->mutex);
    return bytes.length;
}

template <typename Interface, typename Concrete>
int DecodedElementBase<Interface, Concrete>::GetConfidence() const {
    std::lock_guard<std::mutex> lock(this->mutex);
    return confidence;
}

template <typename Interface, typename Concrete>
const CExtendedBarcodeResult* DecodedElementBase<Interface, Concrete>::GetExtendedBarcodeResult(int index) const {
    // Any negative or too large index gives nullptr. No lock is needed, since only the
    // constructors and destructor touch the list.
    if (index < 0 || static_cast<std::size_t>(index) >= extended.size()) return nullptr;
    return extended[static_cast<std::size_t>(index)];
}

template <typename Interface, typename Concrete>
int DecodedElementBase<Interface, Concrete>::SetFormat(kex::BarcodeFormat newFormat) {
    if (const int code = this->Injected()) return code;
    // A single format is named; a mask of several, or none, is not.
    const bool single = newFormat != 0 && (newFormat & (newFormat - 1)) == 0;
    // For 0x4, 0x4 & 0x3 is 0, so the name is built; for 0x6, 0x6 & 0x5 is 0x4, and for 0 the test
    // fails at once, so the string is left empty.
    std::string name = single ? BarcodeFormatNames(newFormat) : std::string();
    std::lock_guard<std::mutex> lock(this->mutex);
    format = newFormat;
    formatString = kept.Keep(std::move(name));
    return EC_OK;
}

template <typename Interface, typename Concrete>
int DecodedElementBase<Interface, Concrete>::SetText(const char* newText) {
    if (const int code = this->Injected()) return code;
    // Null text is stored as an empty string; the copy is made before the lock is taken.
    std::string copy = newText != nullptr ? newText : "";
    std::lock_guard<std::mutex> lock(this->mutex);
    text = kept.Keep(std::move(copy));
    return EC_OK;
}

template <typename Interface, typename Concrete>
int DecodedElementBase<Interface, Concrete>::SetBytes(const unsigned char* newBytes, int bytesLength) {
    if (const int code = this->Injected()) return code;
    // Rejects a negative length and a null pointer with a positive length; a null pointer with
    // length 0 gives an empty run.
    if (bytesLength < 0 || (bytesLength > 0 && newBytes == nullptr)) return EC_PARAMETER_VALUE_INVALID;
    std::string copy(reinterpret_cast<const char*>(newBytes), static_cast<std::size_t>(bytesLength));
    std::lock_guard<std::mutex> lock(this->mutex);
    // The run is kept as a std::string so zero bytes survive; the old run stays valid until the
    // element goes.
    const char* held = kept.Keep(std::move(copy));
    bytes = {reinterpret_cast<const unsigned char*>(held), bytesLength};
    return EC_OK;
}

template <typename Interface, typename Concrete>
int DecodedElementBase<Interface, Concrete>::SetConfidence(int newConfidence) {
    // Any int is stored; no range is enforced.
    if (const int code = this->Injected()) return code;
    std::lock_guard<std::mutex> lock(this->mutex);
    confidence = newConfidence;
    return EC_OK;
}

// The members are defined only here, so these two explicit instantiations are what other
// translation units link against.
template class DecodedElementBase<CDecodedBarcodeElement, DecodedBarcodeElementImpl>;
template class DecodedElementBase<CExtendedBarcodeResult, ExtendedBarcodeResultImpl>;

// A reading never holds readings of its own: the extended list is always empty. The sampling image
// is shared, not copied.
ExtendedBarcodeResultImpl::ExtendedBarcodeResultImpl(const DecodedValues& values,
                                                     std::unique_ptr<kex::CBarcodeDetails> details,
                                                     const ExtendedValues& extendedValues,
                                                     std::shared_ptr<const CImageData> samplingImage,
                                                     const intermediate_results::CRegionObjectElement* reference)
    : DecodedElementBase(values, std::move(details), {}, reference),
      extendedValues(extendedValues),
      samplingImage(std::move(samplingImage)) {}

// --- units holding a barcode or an image ---

DeformationResistedBarcodeImageUnitImpl::DeformationResistedBarcodeImageUnitImpl(CDeformationResistedBarcode barcode)
    : barcode(std::move(barcode)) {}

// The getter hands back a deep copy of the source's barcode, image included.
DeformationResistedBarcodeImageUnitImpl::DeformationResistedBarcodeImageUnitImpl(
    const DeformationResistedBarcodeImageUnitImpl& other)
    : UnitBase(other), barcode(other.GetDeformationResistedBarcode()) {}

// Returns by value, so the image is copied under the lock and the caller owns that copy.
CDeformationResistedBarcode DeformationResistedBarcodeImageUnitImpl::GetDeformationResistedBarcode() const {
    std::lock_guard<std::mutex> lock(mutex);
    return barcode;
}

int DeformationResistedBarcodeImageUnitImpl::SetDeformationResistedBarcode(const CDeformationResistedBarcode& value,
                                                                            const double* matrix) {
    if (const int code = Injected()) return code;
    // A null matrix is taken as the identity.
    if (matrix == nullptr) matrix = basic_structures::IDENTITY_MATRIX;
    double local[9];
    OriginalToLocal(local);
    // Copying deep-copies the image, done before the lock so the mutex is not held during it.
    CDeformationResistedBarcode copy(value);
    // The stored location is the given one mapped through the matrix and the unit's local matrix;
    // the caller's value is unchanged.
    copy.SetLocation(MapQuadrilateral(value.GetLocation(), matrix, local));
    // The barcode held before goes outside the lock.
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::swap(barcode, copy);
    }
    return EC_OK;
}

// The source is read under its own lock before this lock is taken, so the two mutexes are never
// held together. The old barcode ends up in copy and is freed after the lock is released, since
// lock is destroyed first.
void DeformationResistedBarcodeImageUnitImpl::CopyContentFrom(const DeformationResistedBarcodeImageUnitImpl& other) {
    CDeformationResistedBarcode copy = other.GetDeformationResistedBarcode();
    std::lock_guard<std::mutex> lock(mutex);
    std::swap(barcode, copy);
}

ComplementedBarcodeImageUnitImpl::ComplementedBarcodeImageUnitImpl(std::shared_ptr<const CImageData> image,
                                                                   const CQuadrilateral& location)
    : image(std::move(image)), location(location) {}

// The image is shared with the source, not copied; answered starts false in the new unit.
ComplementedBarcodeImageUnitImpl::ComplementedBarcodeImageUnitImpl(const ComplementedBarcodeImageUnitImpl& other)
    : UnitBase(other) {
    std::lock_guard<std::mutex> lock(other.mutex);
    image = other.image;
    location = other.location;
}

const CImageData* ComplementedBarcodeImageUnitImpl::GetImageData() const {
    std::lock_guard<std::mutex> lock(mutex);
    // Records that a non-null image was handed out, so CopyContentFrom keeps it alive in retired
    // instead of freeing it.
    answered = image != nullptr;
    return image.get();
}

CQuadrilateral ComplementedBarcodeImageUnitImpl::GetLocation() const {
    std::lock_guard<std::mutex> lock(mutex);
    return location;
}

// A null matrix is taken as the identity; mapping runs before the lock is taken.
int ComplementedBarcodeImageUnitImpl::SetLocation(const CQuadrilateral& newLocation, const double* matrix) {
    if (const int code = Injected()) return code;
    if (matrix == nullptr) matrix = basic_structures::IDENTITY_MATRIX;
    double local[9];
    OriginalToLocal(local);
    const CQuadrilateral mapped = MapQuadrilateral(newLocation, matrix, local);
    std::lock_guard<std::mutex> lock(mutex);
    location = mapped;
    return EC_OK;
}

// Reads the source under its lock first, then takes this lock, so both are never held together.
void ComplementedBarcodeImageUnitImpl::CopyContentFrom(const ComplementedBarcodeImageUnitImpl& other) {
    std::shared_ptr<const CImageData> otherImage;
    CQuadrilateral otherLocation;
    {
        std::lock_guard<std::mutex> lock(other.mutex);
        otherImage = other.image;
        otherLocation = other.location;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // An answered image is kept in retired until the unit goes; the same image being set again is
    // not retired twice.
    if (answered && image != otherImage) retired.push_back(image);
    // The image replaced goes once the lock is left, unless it was answered.
    image.swap(otherImage);
    // The new image has not been handed out yet.
    answered = false;
    location = otherLocation;
}

// --- makers and probes ---

intermediate_results::CIntermediateResultUnit* MakeBarcodeUnit(IntermediateResultUnitType type) {
    try {
        // Any unit type without a case, and any allocation failure, gives nullptr.
        switch (type) {
        case intermediate_results::IRUT_CANDIDATE_BARCODE_ZONES: return new CandidateBarcodeZonesUnitImpl();
        case intermediate_results::IRUT_LOCALIZED_BARCODES: return new LocalizedBarcodesUnitImpl();
        case intermediate_results::IRUT_SCALED_BARCODE_IMAGE: return new ScaledBarcodeImageUnitImpl();
        case intermediate_results::IRUT_DEFORMATION_RESISTED_BARCODE_IMAGE:
            return new DeformationResistedBarcodeImageUnitImpl();
        case intermediate_results::IRUT_COMPLEMENTED_BARCODE_IMAGE: return new ComplementedBarcodeImageUnitImpl();
        case intermediate_results::IRUT_DECODED_BARCODES: return new DecodedBarcodesUnitImpl();
        default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Each count is constructions minus destructions so far; zero means every value made has been
// destroyed.
long LiveCandidateBarcodeZoneCount() { return liveCandidateBarcodeZones.load(); }
long LiveDeformationResistedBarcodeCount() { return liveDeformationResistedBarcodes.load(); }

} // namespace standin
} // namespace zembrix
