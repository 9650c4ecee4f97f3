/*
 * A text zone pairs a quadrilateral location with its own heap copy of an array of character
 * contour indices. Copy construction, assignment and the index constructor all go through
 * SetCharContoursIndices, so no two zones share an array and the destructor frees only the zone's
 * own.
 */
#include <algorithm>

#include "ZembrixCore.h"

namespace zembrix {
namespace intermediate_results {

using basic_structures::CQuadrilateral;

CTextZone::CTextZone(const CQuadrilateral& location) : location(location) {}

CTextZone::CTextZone(const CQuadrilateral& location, const int* charContoursIndices, int charContoursIndicesCount)
    : location(location) {
    SetCharContoursIndices(charContoursIndices, charContoursIndicesCount);
}

// The copy gets a fresh array, so destroying either zone leaves the other's indices intact.
CTextZone::CTextZone(const CTextZone& other) : location(other.location) {
    SetCharContoursIndices(other.indices, other.indicesCount);
}

CTextZone& CTextZone::operator=(const CTextZone& other) {
    if (this != &other) {
        location = other.location;
        SetCharContoursIndices(other.indices, other.indicesCount);
    }
    return *this;
}

CTextZone::~CTextZone() { delete[] indices; }

CQuadrilateral CTextZone::GetLocation() const { return location; }

void CTextZone::SetLocation(const CQuadrilateral& newLocation) { location = newLocation; }

// Hands out the zone's own array, not a copy: the pointer holds only until the next
// SetCharContoursIndices, assignment or destruction of this zone. Either out-pointer may be null
// to skip it.
void CTextZone::GetCharContoursIndices(const int** charContoursIndices, int* charContoursIndicesCount) const {
    if (charContoursIndices != nullptr) *charContoursIndices = indices;
    if (charContoursIndicesCount != nullptr) *charContoursIndicesCount = indicesCount;
}

void CTextZone::SetCharContoursIndices(const int* charContoursIndices, int charContoursIndicesCount) {
    int* copy = nullptr;
    int count = 0;
    // A null array or a count of zero or less leaves the zone empty, with null indices and count
    // 0; (ptr, -3), for example, clears it.
    if (charContoursIndices != nullptr && charContoursIndicesCount > 0) {
        // Copied before the old array goes, so a zone can be given its own indices.
        copy = new int[charContoursIndicesCount];
        std::copy(charContoursIndices, charContoursIndices + charContoursIndicesCount, copy);
        count = charContoursIndicesCount;
    }
    delete[] indices;
    indices = copy;
    indicesCount = count;
}

} // namespace intermediate_results
} // namespace zembrix
