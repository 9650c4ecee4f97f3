#include <algorithm>

#include "IntermediateResultImpl.h"

namespace zembrix {
namespace standin {

using basic_structures::CContour;
using basic_structures::CQuadrilateral;
using basic_structures::CVector4;
using basic_structures::ZBPoint_;
using intermediate_results::CPredetectedRegionElement;
using intermediate_results::CRegionObjectElement;

// --- pre-detected regions ---

PredetectedRegionsUnitImpl::PredetectedRegionsUnitImpl(const PredetectedRegionsUnitImpl& other) : UnitBase(other) {
    elements = other.Snapshot();
}

PredetectedRegionsUnitImpl::~PredetectedRegionsUnitImpl() {
    for (auto* element : elements) element->Release();
}

std::vector<CPredetectedRegionElement*> PredetectedRegionsUnitImpl::Snapshot() const {
    std::vector<CPredetectedRegionElement*> taken;
    std::lock_guard<std::mutex> lock(mutex);
    taken.reserve(elements.size());
    for (auto* element : elements) taken.push_back(static_cast<CPredetectedRegionElement*>(element->Retain()));
    return taken;
}

int PredetectedRegionsUnitImpl::GetCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(elements.size());
}

const CPredetectedRegionElement* PredetectedRegionsUnitImpl::GetPredetectedRegion(int index) const {
    std::lock_guard<std::mutex> lock(mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
    return elements[static_cast<std::size_t>(index)];
}

void PredetectedRegionsUnitImpl::RemoveAllPredetectedRegions() {
    std::vector<CPredetectedRegionElement*> taken;
    {
        std::lock_guard<std::mutex> lock(mutex);
        taken.swap(elements);
    }
    for (auto* element : taken) element->Release();
}

int PredetectedRegionsUnitImpl::RemovePredetectedRegion(int index) {
    if (const int code = Injected()) return code;
    CPredetectedRegionElement* taken = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) return EC_INDEX_INVALID;
        taken = elements[static_cast<std::size_t>(index)];
        elements.erase(elements.begin() + index);
    }
    taken->Release();
    return EC_OK;
}

int PredetectedRegionsUnitImpl::AddPredetectedRegion(const CPredetectedRegionElement* element, const double* matrix) {
    return Put(-1, element, matrix);
}

int PredetectedRegionsUnitImpl::SetPredetectedRegion(int index, const CPredetectedRegionElement* element,
                                                     const double* matrix) {
    return index < 0 ? EC_INDEX_INVALID : Put(index, element, matrix);
}

int PredetectedRegionsUnitImpl::Put(int index, const CPredetectedRegionElement* element, const double* matrix) {
    if (const int code = Injected()) return code;
    if (element == nullptr) return EC_NULL_POINTER;
    if (matrix == nullptr) matrix = basic_structures::IDENTITY_MATRIX;
    auto* copy = dynamic_cast<CPredetectedRegionElement*>(element->Clone());
    if (copy == nullptr) return EC_NO_MEMORY;
    double local[9];
    OriginalToLocal(local);
    copy->SetLocation(MapQuadrilateral(element->GetLocation(), matrix, local));
    CPredetectedRegionElement* replaced = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0) {
            elements.push_back(copy);
            copy = nullptr;
        } else if (static_cast<std::size_t>(index) < elements.size()) {
            replaced = elements[static_cast<std::size_t>(index)];
            elements[static_cast<std::size_t>(index)] = copy;
            copy = nullptr;
        }
    }
    if (replaced != nullptr) replaced->Release();
    if (copy != nullptr) {
        copy->Release();
        return EC_INDEX_INVALID;
    }
    return EC_OK;
}

void PredetectedRegionsUnitImpl::CopyContentFrom(const PredetectedRegionsUnitImpl& other) {
    std::vector<CPredetectedRegionElement*> taken = other.Snapshot();
    {
        std::lock_guard<std::mutex> lock(mutex);
        taken.swap(elements);
    }
    for (auto* element : taken) element->Release();
}

void PredetectedRegionsUnitImpl::Adopt(CPredetectedRegionElement* element) {
    if (element == nullptr) return;
    std::lock_guard<std::mutex> lock(mutex);
    elements.push_back(element);
}

// --- contours ---

namespace {

void DeletePoints(ZBPoint_<int>* points) { delete[] points; }

CContour MapContour(const CContour& contour, const double* matrix, const double* local) {
    CContour mapped;
    const int count = contour.GetPointsCount();
    if (count <= 0 || contour.GetPoints() == nullptr) return mapped;
    auto* points = new ZBPoint_<int>[static_cast<std::size_t>(count)];
    for (int index = 0; index < count; ++index) points[index] = MapPoint(contour.GetPoints()[index], matrix, local);
    mapped.SetPoints(count, points, &DeletePoints);
    return mapped;
}

} // namespace

ContoursUnitImpl::ContoursUnitImpl(const ContoursUnitImpl& other) : UnitBase(other) {
    std::lock_guard<std::mutex> lock(other.mutex);
    contours = other.contours;
    hierarchies = other.hierarchies;
}

int ContoursUnitImpl::GetContours(int* count, const CContour** contoursOut, const CVector4** hierarchiesOut) const {
    if (const int code = Injected()) return code;
    if (count == nullptr || contoursOut == nullptr || hierarchiesOut == nullptr) return EC_NULL_POINTER;
    std::lock_guard<std::mutex> lock(mutex);
    *count = static_cast<int>(contours.size());
    *contoursOut = contours.empty() ? nullptr : contours.data();
    *hierarchiesOut = hierarchies.empty() ? nullptr : hierarchies.data();
    return EC_OK;
}

int ContoursUnitImpl::SetContours(int count, const CContour* newContours, const CVector4* newHierarchies,
                                  const double* matrix) {
    if (const int code = Injected()) return code;
    if (count < 0) return EC_PARAMETER_VALUE_INVALID;
    if (count > 0 && (newContours == nullptr || newHierarchies == nullptr)) return EC_NULL_POINTER;
    if (matrix == nullptr) matrix = basic_structures::IDENTITY_MATRIX;
    double local[9];
    OriginalToLocal(local);
    std::vector<CContour> mapped;
    mapped.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) mapped.push_back(MapContour(newContours[index], matrix, local));
    Put(std::move(mapped), std::vector<CVector4>(newHierarchies, newHierarchies + count));
    return EC_OK;
}

void ContoursUnitImpl::CopyContentFrom(const ContoursUnitImpl& other) {
    std::vector<CContour> takenContours;
    std::vector<CVector4> takenHierarchies;
    {
        std::lock_guard<std::mutex> lock(other.mutex);
        takenContours = other.contours;
        takenHierarchies = other.hierarchies;
    }
    Put(std::move(takenContours), std::move(takenHierarchies));
}

void ContoursUnitImpl::Put(std::vector<CContour> newContours, std::vector<CVector4> newHierarchies) {
    std::lock_guard<std::mutex> lock(mutex);
    contours = std::move(newContours);
    hierarchies = std::move(newHierarchies);
}

// --- pre-detected region elements ---

PredetectedRegionElementImpl::PredetectedRegionElementImpl(const CQuadrilateral& location, const char* modeName,
                                                           int labelId, const char* labelName,
                                                           std::shared_ptr<const basic_structures::CImageData> image,
                                                           const CRegionObjectElement* reference)
    : location(location),
      modeName(modeName != nullptr ? modeName : ""),
      labelId(labelId),
      labelName(labelName != nullptr ? labelName : ""),
      image(std::move(image)),
      reference(reference != nullptr ? const_cast<CRegionObjectElement*>(reference)->Retain() : nullptr) {}

PredetectedRegionElementImpl::PredetectedRegionElementImpl(const PredetectedRegionElementImpl& other)
    : CCloneableImpl(other),
      Counted(other),
      Injectable(other),
      Live<liveRegionElements>(other),
      location(other.GetLocation()),
      modeName(other.modeName),
      labelId(other.labelId),
      labelName(other.labelName),
      image(other.image),
      reference(other.reference != nullptr ? other.reference->Retain() : nullptr) {}

PredetectedRegionElementImpl::~PredetectedRegionElementImpl() {
    if (reference != nullptr) reference->Release();
}

CQuadrilateral PredetectedRegionElementImpl::GetLocation() const {
    std::lock_guard<std::mutex> lock(mutex);
    return location;
}

int PredetectedRegionElementImpl::SetLocation(const CQuadrilateral& newLocation) {
    if (const int code = Injected()) return code;
    std::lock_guard<std::mutex> lock(mutex);
    location = newLocation;
    return EC_OK;
}

} // namespace standin
} // namespace zembrix
