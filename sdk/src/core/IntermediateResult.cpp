/*
 * Implements the shared base of intermediate result units, observation parameters and the factory
 * and probe functions. Each unit hides a State behind one mutex; setters never free the texts or
 * tags they replace but keep them until the unit goes, so pointers handed out stay valid.
 * Observation parameters hold two type bitmasks and a set of task names. The standin functions
 * build units by type, region elements and results, read reference counts, inject error codes and
 * report live-object counters.
 */
#include "IntermediateResultImpl.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <set>
#include <string>

namespace zembrix {
namespace intermediate_results {

using basic_structures::CImageTag;

// Out of line, so that the library holds each class's type information.
CRegionObjectElement::~CRegionObjectElement() = default;
CPredetectedRegionElement::~CPredetectedRegionElement() = default;
CIntermediateResult::~CIntermediateResult() = default;
CColourImageUnit::~CColourImageUnit() = default;
CScaledColourImageUnit::~CScaledColourImageUnit() = default;
CGrayscaleImageUnit::~CGrayscaleImageUnit() = default;
CTransformedGrayscaleImageUnit::~CTransformedGrayscaleImageUnit() = default;
CEnhancedGrayscaleImageUnit::~CEnhancedGrayscaleImageUnit() = default;
CBinaryImageUnit::~CBinaryImageUnit() = default;
CTextureRemovedGrayscaleImageUnit::~CTextureRemovedGrayscaleImageUnit() = default;
CTextureRemovedBinaryImageUnit::~CTextureRemovedBinaryImageUnit() = default;
CTextRemovedBinaryImageUnit::~CTextRemovedBinaryImageUnit() = default;
CPredetectedRegionsUnit::~CPredetectedRegionsUnit() = default;
CTextZonesUnit::~CTextZonesUnit() = default;
CLineSegmentsUnit::~CLineSegmentsUnit() = default;
CShortLinesUnit::~CShortLinesUnit() = default;
CTextureDetectionResultUnit::~CTextureDetectionResultUnit() = default;
CContoursUnit::~CContoursUnit() = default;

// --- the base of every unit ---

// Texts and tags handed out stay until the unit goes: a setter retires the old value instead of
// freeing it, so a caller on another thread never reads freed memory.
class CIntermediateResultUnit::State {
public:
    // Every matrix starts as identity, and both hash ids start as kept empty texts, so the getters
    // never answer null.
    State() {
        for (auto& matrix : matrices) std::copy(basic_structures::IDENTITY_MATRIX, basic_structures::IDENTITY_MATRIX + 9, matrix);
        hashId = Keep("");
        originalImageHashId = Keep("");
    }

    // Locks only `other`; the new state's own mutex is fresh. Texts and the tag are kept anew, so
    // the copy never points into `other`'s storage.
    State(const State& other) {
        std::lock_guard<std::mutex> lock(other.mutex);
        hashId = Keep(other.hashId);
        originalImageHashId = Keep(other.originalImageHashId);
        if (other.tag != nullptr) tag = KeepTag(other.tag);
        std::memcpy(matrices, other.matrices, sizeof matrices);
        usageCount = other.usageCount;
    }

    // A std::list, because its nodes never move: earlier c_str pointers stay valid as texts are
    // added. Each call appends, and texts go only with the State.
    const char* Keep(const char* text) {
        texts.emplace_back(text != nullptr ? text : "");
        return texts.back().c_str();
    }

    // `source` must not be null; callers check before calling.
    const CImageTag* KeepTag(const CImageTag* source) {
        tags.emplace_back(source->Clone());
        return tags.back().get();
    }

    mutable std::mutex mutex;
    std::list<std::string> texts;
    std::list<std::unique_ptr<CImageTag>> tags;
    const char* hashId = nullptr;
    const char* originalImageHashId = nullptr;
    const CImageTag* tag = nullptr;
    // Indexed directly by the matrix type, so the types accepted by the getter and setter must map
    // onto these four rows.
    double matrices[4][9];
    int usageCount = 0;
};

CIntermediateResultUnit::CIntermediateResultUnit() : state(new State) {}
CIntermediateResultUnit::CIntermediateResultUnit(const CIntermediateResultUnit& other)
    : state(new State(*other.state)) {}
CIntermediateResultUnit::~CIntermediateResultUnit() { delete state; }

const char* CIntermediateResultUnit::GetHashId() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->hashId;
}

const char* CIntermediateResultUnit::GetOriginalImageHashId() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->originalImageHashId;
}

const CImageTag* CIntermediateResultUnit::GetOriginalImageTag() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->tag;
}

// A null output is ignored; a type outside the accepted range yields identity.
void CIntermediateResultUnit::GetTransformMatrix(TransformMatrixType matrixType, double matrix[9]) const {
    if (matrix == nullptr) return;
    const double* source = basic_structures::IDENTITY_MATRIX;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (matrixType >= TMT_LOCAL_TO_ORIGINAL_IMAGE && matrixType <= TMT_ORIGINAL_TO_ROTATED_IMAGE) {
        source = state->matrices[matrixType];
    }
    std::copy(source, source + 9, matrix);
}

// A null matrix or a type outside the range is ignored without a result code.
void CIntermediateResultUnit::SetTransformMatrix(TransformMatrixType matrixType, const double matrix[9]) {
    if (matrix == nullptr || matrixType < TMT_LOCAL_TO_ORIGINAL_IMAGE || matrixType > TMT_ORIGINAL_TO_ROTATED_IMAGE) {
        return;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    std::copy(matrix, matrix + 9, state->matrices[matrixType]);
}

void CIntermediateResultUnit::SetHashId(const char* hashId) {
    std::lock_guard<std::mutex> lock(state->mutex);
    // The old text stays in `texts`, so a pointer answered earlier is still readable.
    state->hashId = state->Keep(hashId);
}

void CIntermediateResultUnit::SetOriginalImageHashId(const char* originalImageHashId) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->originalImageHashId = state->Keep(originalImageHashId);
}

void CIntermediateResultUnit::SetOriginalImageTag(const CImageTag* tag) {
    std::lock_guard<std::mutex> lock(state->mutex);
    // A clone is kept; null clears the tag, and earlier tags stay until the unit goes.
    state->tag = tag != nullptr ? state->KeepTag(tag) : nullptr;
}

int CIntermediateResultUnit::GetUsageCount() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->usageCount;
}

void CIntermediateResultUnit::SetUsageCount(int usageCount) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->usageCount = usageCount;
}

// Copies under `other`'s lock into a temporary, then locks its own, so the two locks are never
// held at once. The texts are kept again because the temporary's pointers die with it.
void CIntermediateResultUnit::CopyBaseFrom(const CIntermediateResultUnit& other) {
    // A unit copying from itself changes nothing, so it returns early.
    if (&other == this) return;
    State copy(*other.state);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->hashId = state->Keep(copy.hashId);
    state->originalImageHashId = state->Keep(copy.originalImageHashId);
    state->tag = copy.tag != nullptr ? state->KeepTag(copy.tag) : nullptr;
    std::memcpy(state->matrices, copy.matrices, sizeof copy.matrices);
    state->usageCount = copy.usageCount;
}

// --- observation parameters and the receiver base ---

class CObservationParameters::State {
public:
    mutable std::mutex mutex;
    // Everything is observed until set otherwise; nothing is marked input-only.
    unsigned long long observed = IRUT_ALL;
    unsigned long long onlyForInput = 0;
    std::set<std::string> tasks;
};

CObservationParameters::CObservationParameters() : state(new State) {}
CObservationParameters::~CObservationParameters() { delete state; }

void CObservationParameters::SetObservedResultUnitTypes(unsigned long long types) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->observed = types;
}

unsigned long long CObservationParameters::GetObservedResultUnitTypes() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->observed;
}

bool CObservationParameters::IsResultUnitTypeObserved(IntermediateResultUnitType type) const {
    std::lock_guard<std::mutex> lock(state->mutex);
    // Every bit of `type` must be set, and type 0 is never observed; a type combining one observed
    // and one unobserved bit answers false.
    return type != 0 && (state->observed & type) == type;
}

void CObservationParameters::AddObservedTask(const char* taskName) {
    if (taskName == nullptr) return;
    std::lock_guard<std::mutex> lock(state->mutex);
    // A set, so a name added twice is stored once; removing an absent name does nothing.
    state->tasks.insert(taskName);
}

void CObservationParameters::RemoveObservedTask(const char* taskName) {
    if (taskName == nullptr) return;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->tasks.erase(taskName);
}

bool CObservationParameters::IsTaskObserved(const char* taskName) const {
    if (taskName == nullptr) return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->tasks.count(taskName) != 0;
}

void CObservationParameters::SetResultUnitTypesOnlyForInput(unsigned long long types) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->onlyForInput = types;
}

unsigned long long CObservationParameters::GetResultUnitTypesOnlyForInput() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->onlyForInput;
}

bool CObservationParameters::IsResultUnitTypeOnlyForInput(IntermediateResultUnitType type) const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return type != 0 && (state->onlyForInput & type) == type;
}

CAbstractIntermediateResultReceiver::CAbstractIntermediateResultReceiver() = default;
CAbstractIntermediateResultReceiver::~CAbstractIntermediateResultReceiver() = default;

// Points into the receiver, so it is valid only as long as the receiver.
CObservationParameters* CAbstractIntermediateResultReceiver::GetObservationParameters() { return &parameters; }

} // namespace intermediate_results

namespace standin {

std::atomic<long> liveUnits{0};
std::atomic<long> liveRegionElements{0};
std::atomic<long> liveUnitValues{0};

namespace {

using namespace intermediate_results;

template <typename Interface, IntermediateResultUnitType Type>
using ImageUnit = ImageUnitImpl<Interface, Type>;

} // namespace

// Maps each corner through MapPoint with the same two matrices.
basic_structures::CQuadrilateral MapQuadrilateral(const basic_structures::CQuadrilateral& location,
                                                  const double* matrixToOriginal, const double* originalToLocal) {
    basic_structures::CQuadrilateral mapped = location;
    for (auto& point : mapped.points) point = MapPoint(point, matrixToOriginal, originalToLocal);
    return mapped;
}

// First into the original image, then from there into the local image; with both matrices
// identity, (3, 4) stays (3, 4).
basic_structures::ZBPoint_<int> MapPoint(const basic_structures::ZBPoint_<int>& point, const double* matrixToOriginal,
                                         const double* originalToLocal) {
    using Point = basic_structures::ZBPoint_<int>;
    const Point original = Point::TransformCoordinates(point, matrixToOriginal);
    return Point::TransformCoordinates(original, originalToLocal);
}

// `type` must be exactly one unit type; a combination or unknown value answers null, and so does
// running out of memory. Image units start without an image.
CIntermediateResultUnit* MakeUnit(IntermediateResultUnitType type) {
    try {
        switch (type) {
        case IRUT_COLOUR_IMAGE: return new ImageUnit<CColourImageUnit, IRUT_COLOUR_IMAGE>();
        case IRUT_SCALED_COLOUR_IMAGE: return new ImageUnit<CScaledColourImageUnit, IRUT_SCALED_COLOUR_IMAGE>();
        case IRUT_GRAYSCALE_IMAGE: return new ImageUnit<CGrayscaleImageUnit, IRUT_GRAYSCALE_IMAGE>();
        case IRUT_TRANSFORMED_GRAYSCALE_IMAGE:
            return new ImageUnit<CTransformedGrayscaleImageUnit, IRUT_TRANSFORMED_GRAYSCALE_IMAGE>();
        case IRUT_ENHANCED_GRAYSCALE_IMAGE:
            return new ImageUnit<CEnhancedGrayscaleImageUnit, IRUT_ENHANCED_GRAYSCALE_IMAGE>();
        case IRUT_BINARY_IMAGE: return new ImageUnit<CBinaryImageUnit, IRUT_BINARY_IMAGE>();
        case IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE:
            return new ImageUnit<CTextureRemovedGrayscaleImageUnit, IRUT_TEXTURE_REMOVED_GRAYSCALE_IMAGE>();
        case IRUT_TEXTURE_REMOVED_BINARY_IMAGE:
            return new ImageUnit<CTextureRemovedBinaryImageUnit, IRUT_TEXTURE_REMOVED_BINARY_IMAGE>();
        case IRUT_TEXT_REMOVED_BINARY_IMAGE:
            return new ImageUnit<CTextRemovedBinaryImageUnit, IRUT_TEXT_REMOVED_BINARY_IMAGE>();
        case IRUT_PREDETECTED_REGIONS: return new PredetectedRegionsUnitImpl();
        case IRUT_TEXT_ZONES: return new TextZonesUnitImpl();
        case IRUT_LINE_SEGMENTS: return new LineListUnitImpl<CLineSegmentsUnit, IRUT_LINE_SEGMENTS>();
        case IRUT_SHORT_LINES: return new LineListUnitImpl<CShortLinesUnit, IRUT_SHORT_LINES>();
        case IRUT_TEXTURE_DETECTION_RESULT: return new TextureDetectionResultUnitImpl();
        case IRUT_CONTOURS: return new ContoursUnitImpl();
        default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CPredetectedRegionElement* MakePredetectedRegionElement(const basic_structures::CQuadrilateral& location,
                                                        const char* modeName, int labelId, const char* labelName,
                                                        const basic_structures::CImageData* image,
                                                        const CRegionObjectElement* reference) {
    // The image is copied, so the caller keeps its own; a null image stays null, and `reference`
    // is passed on as given.
    try {
        return new PredetectedRegionElementImpl(location, modeName, labelId, labelName,
                                                image != nullptr ? CopyImage(*image) : nullptr, reference);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Each unit gets a reference of the result's own, so the caller keeps its references. Null units
// are skipped, and a null array or a count of zero or less gives an empty result. If adding fails,
// the result is destroyed and releases the units it already took.
CIntermediateResult* MakeIntermediateResult(CIntermediateResultUnit* const* units, int count) {
    try {
        auto result = std::make_unique<IntermediateResultImpl>();
        for (int index = 0; units != nullptr && index < count; ++index) result->Add(units[index]);
        return result.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Only for results from MakeIntermediateResult; deleting one releases its reference on each unit.
void FreeIntermediateResult(CIntermediateResult* result) { delete static_cast<IntermediateResultImpl*>(result); }

// Answers -1 for null and for units not made here, which are not Counted.
int ReferenceCount(const CIntermediateResultUnit* unit) {
    const auto* counted = dynamic_cast<const Counted*>(unit);
    return counted != nullptr ? counted->References() : -1;
}

int ReferenceCount(const CRegionObjectElement* element) {
    const auto* counted = dynamic_cast<const Counted*>(element);
    return counted != nullptr ? counted->References() : -1;
}

long LiveUnitCount() { return liveUnits.load(); }
long LiveRegionElementCount() { return liveRegionElements.load(); }
long LiveUnitValueCount() { return liveUnitValues.load(); }

// Objects not made here are ignored. A nonzero code makes each coded operation answer it, and 0
// clears it again.
void InjectErrorCode(CIntermediateResultUnit* unit, int code) {
    if (auto* target = dynamic_cast<Injectable*>(unit)) target->Inject(code);
}

void InjectErrorCode(CRegionObjectElement* element, int code) {
    if (auto* target = dynamic_cast<Injectable*>(element)) target->Inject(code);
}

} // namespace standin
} // namespace zembrix
