// The stand-in core's units, region elements and intermediate results.
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "LentAnswers.h"
#include "ZembrixCoreStandIn.h"

namespace zembrix {
namespace standin {

extern std::atomic<long> liveUnits;
extern std::atomic<long> liveRegionElements;
extern std::atomic<long> liveUnitValues;

using intermediate_results::IntermediateResultUnitType;
using intermediate_results::TMT_ORIGINAL_TO_LOCAL_IMAGE;

basic_structures::ZBPoint_<int> MapPoint(const basic_structures::ZBPoint_<int>& point, const double* matrixToOriginal,
                                         const double* originalToLocal);
basic_structures::CQuadrilateral MapQuadrilateral(const basic_structures::CQuadrilateral& location,
                                                  const double* matrixToOriginal, const double* originalToLocal);

// What the probes read of any object made here.
class Counted {
public:
    virtual ~Counted() = default;
    virtual int References() const = 0;
};

// An error code that every coded operation answers instead of working; copies start without one.
class Injectable {
public:
    Injectable() = default;
    Injectable(const Injectable&) noexcept {}
    Injectable& operator=(const Injectable&) = delete;
    virtual ~Injectable() = default;

    void Inject(int code) noexcept { injected.store(code); }
    int Injected() const noexcept { return injected.load(); }

private:
    std::atomic<int> injected{0};
};

// Counts live objects of one kind.
template <std::atomic<long>& counter>
class Live {
public:
    Live() noexcept { ++counter; }
    Live(const Live&) noexcept { ++counter; }
    Live& operator=(const Live&) = delete;
    ~Live() { --counter; }
};

// Everything a unit class shares: counting, cloning, the type and Replace, which copies the
// other unit's content (Concrete::CopyContentFrom) and base.
template <typename Interface, typename Concrete, IntermediateResultUnitType Type>
class UnitBase : public basic_structures::CCloneableImpl<Interface, Concrete>,
                 public Counted,
                 public Injectable,
                 private Live<liveUnits> {
public:
    UnitBase() = default;
    UnitBase(const UnitBase& other) : basic_structures::CCloneableImpl<Interface, Concrete>(other), Injectable(other), Live<liveUnits>(other) {}

    IntermediateResultUnitType GetType() const override { return Type; }

    int Replace(intermediate_results::CIntermediateResultUnit* other) override {
        if (const int code = Injected()) return code;
        if (other == nullptr) return EC_NULL_POINTER;
        auto* same = dynamic_cast<Concrete*>(other);
        if (same == nullptr) return EC_PARAMETER_VALUE_INVALID;
        if (same == this) return EC_OK;
        static_cast<Concrete*>(this)->CopyContentFrom(*same);
        this->CopyBaseFrom(*same);
        return EC_OK;
    }

    int References() const override { return this->GetReferenceCount(); }

protected:
    // The unit's own matrix from the original image to its image.
    void OriginalToLocal(double matrix[9]) const { this->GetTransformMatrix(TMT_ORIGINAL_TO_LOCAL_IMAGE, matrix); }
};

template <typename Interface, IntermediateResultUnitType Type>
class ImageUnitImpl final : public UnitBase<Interface, ImageUnitImpl<Interface, Type>, Type> {
    using Base = UnitBase<Interface, ImageUnitImpl<Interface, Type>, Type>;

public:
    ImageUnitImpl() = default;
    explicit ImageUnitImpl(std::shared_ptr<const basic_structures::CImageData> image) : image(std::move(image)) {}
    ImageUnitImpl(const ImageUnitImpl& other) : Base(other) {
        std::lock_guard<std::mutex> lock(other.mutex);
        image = other.image;
    }

    const basic_structures::CImageData* GetImageData() const override {
        std::lock_guard<std::mutex> lock(mutex);
        answered = image != nullptr;
        return image.get();
    }

    int SetImageData(const basic_structures::CImageData* imageData) override {
        if (const int code = this->Injected()) return code;
        if (imageData == nullptr) return EC_NULL_POINTER;
        Put(CopyImage(*imageData));
        return EC_OK;
    }

    void CopyContentFrom(const ImageUnitImpl& other) {
        std::shared_ptr<const basic_structures::CImageData> taken;
        {
            std::lock_guard<std::mutex> lock(other.mutex);
            taken = other.image;
        }
        Put(std::move(taken));
    }

private:
    // An image handed out stays until the unit goes: the bridge shares it with Java on a reference
    // to the unit. One that no getter answered goes when replaced.
    void Put(std::shared_ptr<const basic_structures::CImageData> next) {
        std::lock_guard<std::mutex> lock(mutex);
        if (answered && image != next) retired.push_back(image);
        // The image replaced goes with `next`, once the lock is left, unless it was answered.
        image.swap(next);
        answered = false;
    }

    mutable std::mutex mutex;
    std::shared_ptr<const basic_structures::CImageData> image;
    mutable bool answered = false;
    std::vector<std::shared_ptr<const basic_structures::CImageData>> retired;
};

// One value that a unit keeps, counted while it lives.
template <typename Value>
struct KeptValue : private Live<liveUnitValues> {
    explicit KeptValue(Value value) : value(std::move(value)) {}
    Value value;
};

// A list unit whose items are values: add and set store a mapped copy. Each item has storage of
// its own, shared by copies of the unit; what removal, setting or replacement takes away goes once
// the last thread whose answer it was has asked again or ended (LentAnswers).
template <typename Interface, typename Concrete, IntermediateResultUnitType Type, typename Item>
class ValueListUnit : public UnitBase<Interface, Concrete, Type> {
    using Base = UnitBase<Interface, Concrete, Type>;
    // Items are never changed in place, so copies of a unit share them.
    using Held = std::shared_ptr<const KeptValue<Item>>;

public:
    ValueListUnit() = default;
    ValueListUnit(const ValueListUnit& other) : Base(other) {
        std::lock_guard<std::mutex> lock(other.mutex);
        items = other.items;
    }

    int GetCount() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(items.size());
    }

    void CopyContentFrom(const Concrete& other) {
        std::vector<Held> taken;
        {
            std::lock_guard<std::mutex> lock(other.mutex);
            taken = other.items;
        }
        std::lock_guard<std::mutex> lock(mutex);
        items.swap(taken);
    }

    void Add(Item item) {
        auto held = std::make_shared<const KeptValue<Item>>(std::move(item));
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(std::move(held));
    }

protected:
    // Held for the calling thread; null out of range, and when memory runs out for the hold.
    const Item* At(int index) const {
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
        const Held& held = items[static_cast<std::size_t>(index)];
        return lent.Lend(held) ? &held->value : nullptr;
    }

    void DoRemoveAll() {
        std::vector<Held> taken;
        std::lock_guard<std::mutex> lock(mutex);
        items.swap(taken);
    }

    int DoRemove(int index) {
        if (const int code = this->Injected()) return code;
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return EC_INDEX_INVALID;
        items.erase(items.begin() + index);
        return EC_OK;
    }

    // index < 0 appends.
    int DoPut(int index, const Item& item, const double* matrix) {
        if (const int code = this->Injected()) return code;
        if (matrix == nullptr) matrix = basic_structures::IDENTITY_MATRIX;
        double local[9];
        this->OriginalToLocal(local);
        auto mapped = std::make_shared<const KeptValue<Item>>(static_cast<const Concrete*>(this)->Map(item, matrix, local));
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0) {
            items.push_back(std::move(mapped));
            return EC_OK;
        }
        if (static_cast<std::size_t>(index) >= items.size()) return EC_INDEX_INVALID;
        items[static_cast<std::size_t>(index)] = std::move(mapped);
        return EC_OK;
    }

    int DoGet(int index, Item* out) const {
        if (const int code = this->Injected()) return code;
        if (out == nullptr) return EC_NULL_POINTER;
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return EC_INDEX_INVALID;
        *out = items[static_cast<std::size_t>(index)]->value;
        return EC_OK;
    }

private:
    mutable std::mutex mutex;
    std::vector<Held> items;
    mutable LentAnswers<Held> lent;
};

template <typename Interface, IntermediateResultUnitType Type>
class LineListUnitImpl final
    : public ValueListUnit<Interface, LineListUnitImpl<Interface, Type>, Type, basic_structures::CLineSegment> {
    using Line = basic_structures::CLineSegment;

public:
    Line Map(const Line& line, const double* matrix, const double* local) const {
        Line mapped(line);
        mapped.SetStartPoint(MapPoint(line.GetStartPoint(), matrix, local));
        mapped.SetEndPoint(MapPoint(line.GetEndPoint(), matrix, local));
        return mapped;
    }

    // CLineSegmentsUnit and CShortLinesUnit name the same operations differently.
    const Line* Get(int index) const { return this->At(index); }
    // No override marks here: each interface overrides its own half of these.
    const Line* operator[](int index) const { return Get(index); }

#define ZEMBRIX_LINE_OPERATIONS(Noun, Nouns)                                                                  \
    const Line* Get##Noun(int index) const { return Get(index); }                                               \
    void RemoveAll##Nouns() { this->DoRemoveAll(); }                                                            \
    int Remove##Noun(int index) { return this->DoRemove(index); }                                               \
    int Add##Noun(const Line& line, const double* matrix) { return this->DoPut(-1, line, matrix); }             \
    int Set##Noun(int index, const Line& line, const double* matrix) {                                          \
        return index < 0 ? EC_INDEX_INVALID : this->DoPut(index, line, matrix);                                 \
    }
    ZEMBRIX_LINE_OPERATIONS(LineSegment, LineSegments)
    ZEMBRIX_LINE_OPERATIONS(ShortLine, ShortLines)
#undef ZEMBRIX_LINE_OPERATIONS
};

class TextZonesUnitImpl final : public ValueListUnit<intermediate_results::CTextZonesUnit, TextZonesUnitImpl,
                                                     intermediate_results::IRUT_TEXT_ZONES, intermediate_results::CTextZone> {
    using Zone = intermediate_results::CTextZone;

public:
    Zone Map(const Zone& zone, const double* matrix, const double* local) const {
        Zone mapped(zone);
        mapped.SetLocation(MapQuadrilateral(zone.GetLocation(), matrix, local));
        return mapped;
    }

    int GetTextZone(int index, Zone* textZone) const override { return DoGet(index, textZone); }
    void RemoveAllTextZones() override { DoRemoveAll(); }
    int RemoveTextZone(int index) override { return DoRemove(index); }
    int AddTextZone(const Zone& textZone, const double* matrix) override { return DoPut(-1, textZone, matrix); }
    int SetTextZone(int index, const Zone& textZone, const double* matrix) override {
        return index < 0 ? EC_INDEX_INVALID : DoPut(index, textZone, matrix);
    }
};

// A unit listing counted elements of one kind: it holds a reference on each. Add and set keep a
// copy of an element whose real type is the unit's kind, and refuse any other. The references of
// the elements that removal, setting or replacement takes away go at once: an element At() handed
// out is held for the thread that asked until it asks again or ends (LentAnswers).
template <typename Interface, typename Concrete, IntermediateResultUnitType Type, typename Element>
class ElementListUnit : public UnitBase<Interface, Concrete, Type> {
    using Base = UnitBase<Interface, Concrete, Type>;

public:
    ElementListUnit() = default;
    ElementListUnit(const ElementListUnit& other) : Base(other) { elements = other.Snapshot(); }
    ~ElementListUnit() override { ReleaseAll(elements); }

    int GetCount() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(elements.size());
    }

    void CopyContentFrom(const Concrete& other) {
        std::vector<Element*> taken = other.Snapshot();
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(elements);
        }
        ReleaseAll(taken);
    }

    // Takes the caller's reference over, also when it fails.
    void Adopt(Element* element) {
        if (element == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex);
        try {
            elements.push_back(element);
        } catch (...) {
            element->Release();
            throw;
        }
    }

protected:
    // Held for the calling thread; null out of range, and when memory runs out for the hold.
    const Element* At(int index) const {
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
        Element* element = elements[static_cast<std::size_t>(index)];
        return lent.Lend(CountedHold<Element>(element)) ? element : nullptr;
    }

    void DoRemoveAll() {
        std::vector<Element*> taken;
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(elements);
        }
        ReleaseAll(taken);
    }

    int DoRemove(int index) {
        if (const int code = this->Injected()) return code;
        Element* removed = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return EC_INDEX_INVALID;
            const auto where = elements.begin() + index;
            removed = *where;
            elements.erase(where);
        }
        removed->Release();
        return EC_OK;
    }

    // index < 0 appends. The element's type is told from its element base, whatever the pointer
    // claims, so an element of another kind is refused instead of misread.
    int DoPut(int index, const Element* element, const double* matrix) {
        if (const int code = this->Injected()) return code;
        if (element == nullptr) return EC_NULL_POINTER;
        const auto* base =
            static_cast<const intermediate_results::CRegionObjectElement*>(static_cast<const void*>(element));
        const auto* same = dynamic_cast<const Element*>(base);
        if (same == nullptr) return EC_PARAMETER_VALUE_INVALID;
        if (matrix == nullptr) matrix = basic_structures::IDENTITY_MATRIX;
        auto* copy = dynamic_cast<Element*>(same->Clone());
        if (copy == nullptr) return EC_NO_MEMORY;
        double local[9];
        this->OriginalToLocal(local);
        copy->SetLocation(MapQuadrilateral(same->GetLocation(), matrix, local));
        // What the unit held in that place, or the copy when it is not taken.
        Element* dropped = copy;
        int code = EC_INDEX_INVALID;
        try {
            std::lock_guard<std::mutex> lock(mutex);
            if (index < 0) {
                elements.push_back(copy);
                dropped = nullptr;
                code = EC_OK;
            } else if (static_cast<std::size_t>(index) < elements.size()) {
                std::swap(elements[static_cast<std::size_t>(index)], dropped);
                code = EC_OK;
            }
        } catch (...) {
            copy->Release();
            throw;
        }
        if (dropped != nullptr) dropped->Release();
        return code;
    }

private:
    std::vector<Element*> Snapshot() const {
        std::vector<Element*> taken;
        std::lock_guard<std::mutex> lock(mutex);
        taken.reserve(elements.size());
        for (auto* element : elements) taken.push_back(static_cast<Element*>(element->Retain()));
        return taken;
    }

    static void ReleaseAll(const std::vector<Element*>& released) {
        for (auto* element : released) element->Release();
    }

    mutable std::mutex mutex;
    std::vector<Element*> elements;
    mutable LentAnswers<CountedHold<Element>> lent;
};

class PredetectedRegionsUnitImpl final
    : public ElementListUnit<intermediate_results::CPredetectedRegionsUnit, PredetectedRegionsUnitImpl,
                             intermediate_results::IRUT_PREDETECTED_REGIONS,
                             intermediate_results::CPredetectedRegionElement> {
    using Element = intermediate_results::CPredetectedRegionElement;

public:
    const Element* GetPredetectedRegion(int index) const override { return At(index); }
    const Element* operator[](int index) const override { return At(index); }
    void RemoveAllPredetectedRegions() override { DoRemoveAll(); }
    int RemovePredetectedRegion(int index) override { return DoRemove(index); }
    int AddPredetectedRegion(const Element* element, const double* matrix) override {
        return DoPut(-1, element, matrix);
    }
    int SetPredetectedRegion(int index, const Element* element, const double* matrix) override {
        return index < 0 ? EC_INDEX_INVALID : DoPut(index, element, matrix);
    }
};

// The units that one production makes for an image. Each gets the image's hash id followed by its
// type (and, for the units made per item, the item's number) as its own, and the image's hash id and
// tag; Result() hands them to a new intermediate result, and the units are released when this goes.
class ProducedUnits {
public:
    ProducedUnits(const char* hashId, const basic_structures::CImageTag* tag)
        : hashId(hashId != nullptr ? hashId : ""), tag(tag) {}
    ProducedUnits(const ProducedUnits&) = delete;
    ProducedUnits& operator=(const ProducedUnits&) = delete;
    ~ProducedUnits() {
        for (auto* unit : made) unit->Release();
    }

    // Takes the unit over; `index` numbers the units made per item, -1 for the others.
    template <typename Unit>
    Unit* Add(Unit* unit, int index = -1) {
        if (unit == nullptr) throw std::bad_alloc();
        try {
            made.push_back(unit);
        } catch (...) {
            unit->Release();
            throw;
        }
        char suffix[48];
        if (index < 0) {
            std::snprintf(suffix, sizeof suffix, "-%llx", static_cast<unsigned long long>(unit->GetType()));
        } else {
            std::snprintf(suffix, sizeof suffix, "-%llx-%d", static_cast<unsigned long long>(unit->GetType()), index);
        }
        unit->SetHashId((hashId + suffix).c_str());
        unit->SetOriginalImageHashId(hashId.c_str());
        unit->SetOriginalImageTag(tag);
        return unit;
    }

    template <typename Interface, IntermediateResultUnitType Type>
    void AddImage(std::shared_ptr<const basic_structures::CImageData> image) {
        Add(new ImageUnitImpl<Interface, Type>(std::move(image)));
    }

    intermediate_results::CIntermediateResult* Result() {
        return MakeIntermediateResult(made.data(), static_cast<int>(made.size()));
    }

private:
    std::string hashId;
    const basic_structures::CImageTag* tag;
    std::vector<intermediate_results::CIntermediateResultUnit*> made;
};

class TextureDetectionResultUnitImpl final
    : public UnitBase<intermediate_results::CTextureDetectionResultUnit, TextureDetectionResultUnitImpl,
                      intermediate_results::IRUT_TEXTURE_DETECTION_RESULT> {
public:
    TextureDetectionResultUnitImpl() = default;
    TextureDetectionResultUnitImpl(const TextureDetectionResultUnitImpl& other)
        : UnitBase(other), x(other.x.load()), y(other.y.load()) {}

    int GetXSpacing() const override { return x.load(); }
    int GetYSpacing() const override { return y.load(); }
    int SetXSpacing(int spacing) override { return Set(x, spacing); }
    int SetYSpacing(int spacing) override { return Set(y, spacing); }

    void CopyContentFrom(const TextureDetectionResultUnitImpl& other) {
        x.store(other.x.load());
        y.store(other.y.load());
    }

private:
    int Set(std::atomic<int>& target, int spacing) {
        if (const int code = Injected()) return code;
        if (spacing < 0) return EC_PARAMETER_VALUE_INVALID;
        target.store(spacing);
        return EC_OK;
    }

    std::atomic<int> x{0};
    std::atomic<int> y{0};
};

class ContoursUnitImpl final
    : public UnitBase<intermediate_results::CContoursUnit, ContoursUnitImpl, intermediate_results::IRUT_CONTOURS> {
public:
    ContoursUnitImpl() = default;
    ContoursUnitImpl(const ContoursUnitImpl& other);

    int GetContours(int* count, const basic_structures::CContour** contours,
                    const basic_structures::CVector4** hierarchies) const override;
    int SetContours(int count, const basic_structures::CContour* contours,
                    const basic_structures::CVector4* hierarchies, const double* matrix) override;

    void CopyContentFrom(const ContoursUnitImpl& other);
    void Put(std::vector<basic_structures::CContour> contours, std::vector<basic_structures::CVector4> hierarchies);

private:
    struct Arrays {
        std::vector<basic_structures::CContour> contours;
        std::vector<basic_structures::CVector4> hierarchies;
    };
    // Never changed once made, so copies of a unit share them. The arrays GetContours handed out
    // are held for the thread that asked until it asks again or ends; setting and replacement give the
    // others back at once.
    using Held = std::shared_ptr<const KeptValue<Arrays>>;

    mutable std::mutex mutex;
    Held arrays;
    mutable LentAnswers<Held> lent;
};

class PredetectedRegionElementImpl final
    : public basic_structures::CCloneableImpl<intermediate_results::CPredetectedRegionElement,
                                              PredetectedRegionElementImpl>,
      public Counted,
      public Injectable,
      private Live<liveRegionElements> {
public:
    PredetectedRegionElementImpl(const basic_structures::CQuadrilateral& location, const char* modeName, int labelId,
                                 const char* labelName, std::shared_ptr<const basic_structures::CImageData> image,
                                 const intermediate_results::CRegionObjectElement* reference);
    PredetectedRegionElementImpl(const PredetectedRegionElementImpl& other);
    ~PredetectedRegionElementImpl() override;

    basic_structures::CQuadrilateral GetLocation() const override;
    const intermediate_results::CRegionObjectElement* GetReferenceElement() const override { return reference; }
    int GetElementType() const override { return intermediate_results::ROET_PREDETECTED_REGION; }
    const basic_structures::CImageData* GetImageData() const override { return image.get(); }
    const char* GetModeName() const override { return modeName.c_str(); }
    int SetLocation(const basic_structures::CQuadrilateral& location) override;
    int GetLabelId() const override { return labelId; }
    const char* GetLabelName() const override { return labelName.c_str(); }

    int References() const override { return GetReferenceCount(); }

private:
    mutable std::mutex mutex;
    basic_structures::CQuadrilateral location;
    std::string modeName;
    int labelId = 0;
    std::string labelName;
    std::shared_ptr<const basic_structures::CImageData> image;
    intermediate_results::CRegionObjectElement* reference = nullptr;
};

class IntermediateResultImpl final : public intermediate_results::CIntermediateResult {
public:
    IntermediateResultImpl() = default;
    IntermediateResultImpl(const IntermediateResultImpl&) = delete;
    IntermediateResultImpl& operator=(const IntermediateResultImpl&) = delete;
    ~IntermediateResultImpl() override {
        for (auto* unit : units) unit->Release();
    }

    int GetCount() const override { return static_cast<int>(units.size()); }
    intermediate_results::CIntermediateResultUnit* GetIntermediateResultUnit(int index) const override {
        return index >= 0 && static_cast<std::size_t>(index) < units.size() ? units[static_cast<std::size_t>(index)]
                                                                             : nullptr;
    }

    // Takes a reference of its own; a null unit is skipped.
    void Add(intermediate_results::CIntermediateResultUnit* unit) {
        if (unit == nullptr) return;
        units.push_back(unit);
        unit->Retain();
    }

private:
    std::vector<intermediate_results::CIntermediateResultUnit*> units;
};

} // namespace standin
} // namespace zembrix
