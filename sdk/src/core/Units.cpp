/*
 * Contours units keep their contours and hierarchies in one immutable shared holder that is
 * swapped under a mutex, so a holder handed out by GetContours is not the one a later setter
 * writes to. Pre-detected region elements store a location, mode and label names, an image and a
 * retained reference element, with the location read and written under a mutex.
 */
#include <algorithm>

#include "IntermediateResultImpl.h"

namespace zembrix {
namespace standin {

using basic_structures::CContour;
using basic_structures::CQuadrilateral;
using basic_structures::CVector4;
using basic_structures::ZBPoint_;
using intermediate_results::CRegionObjectElement;

// --- contours ---

namespace {

// Deleter given to SetPoints for the arrays MapContour allocates with new[].
void DeletePoints(ZBPoint_<int>* points) { delete[] points; }

// Each point is passed to MapPoint with the caller's matrix and the unit's original-to-local
// matrix. A contour with no points, or with null points, maps to an empty contour rather than an
// error.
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

// Copies only the pointer to the holder, under the other unit's lock, so both units share one
// holder until either is given new contours.
ContoursUnitImpl::ContoursUnitImpl(const ContoursUnitImpl& other) : UnitBase(other) {
    std::lock_guard<std::mutex> lock(other.mutex);
    arrays = other.arrays;
}

// The outputs point into the held vectors. Before they are handed out the holder goes to
// lent.Lend, and a failure there reports EC_NO_MEMORY. With no holder, all three outputs are zero
// or null and the call succeeds.
int ContoursUnitImpl::GetContours(int* count, const CContour** contoursOut, const CVector4** hierarchiesOut) const {
    if (const int code = Injected()) return code;
    if (count == nullptr || contoursOut == nullptr || hierarchiesOut == nullptr) return EC_NULL_POINTER;
    std::lock_guard<std::mutex> lock(mutex);
    if (arrays == nullptr) {
        *count = 0;
        *contoursOut = nullptr;
        *hierarchiesOut = nullptr;
        return EC_OK;
    }
    if (!lent.Lend(arrays)) return EC_NO_MEMORY;
    const Arrays& held = arrays->value;
    *count = static_cast<int>(held.contours.size());
    *contoursOut = held.contours.empty() ? nullptr : held.contours.data();
    *hierarchiesOut = held.hierarchies.empty() ? nullptr : held.hierarchies.data();
    return EC_OK;
}

// Contours are mapped by the given matrix (identity when null) and into this unit's local image.
// The hierarchies are copied unchanged, count of each. A count of 0 with null arrays clears the
// unit.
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

// Only one lock is held at a time, so copying a unit from itself never locks one mutex twice, and
// two units copying from each other at once cannot deadlock.
void ContoursUnitImpl::CopyContentFrom(const ContoursUnitImpl& other) {
    Held taken;
    {
        std::lock_guard<std::mutex> lock(other.mutex);
        taken = other.arrays;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // The old arrays go once the lock is left, unless a thread's answer holds them.
    arrays.swap(taken);
}

// When both vectors are empty, no holder is stored and GetContours then answers with nulls. The
// holder is built outside the lock, and the swapped-out one is released after the lock is left,
// because next is destroyed after lock.
void ContoursUnitImpl::Put(std::vector<CContour> newContours, std::vector<CVector4> newHierarchies) {
    Held next;
    if (!newContours.empty() || !newHierarchies.empty()) {
        next = std::make_shared<const KeptValue<Arrays>>(Arrays{std::move(newContours), std::move(newHierarchies)});
    }
    std::lock_guard<std::mutex> lock(mutex);
    arrays.swap(next);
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

// The reference is retained again so that each copy releases its own hold. The location is read
// through GetLocation, so it is taken under the other element's lock.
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

// Matches the Retain taken in either constructor.
PredetectedRegionElementImpl::~PredetectedRegionElementImpl() {
    if (reference != nullptr) reference->Release();
}

CQuadrilateral PredetectedRegionElementImpl::GetLocation() const {
    std::lock_guard<std::mutex> lock(mutex);
    return location;
}

// An injected code returns before anything changes.
int PredetectedRegionElementImpl::SetLocation(const CQuadrilateral& newLocation) {
    if (const int code = Injected()) return code;
    std::lock_guard<std::mutex> lock(mutex);
    location = newLocation;
    return EC_OK;
}

} // namespace standin
} // namespace zembrix
