#include "ZembrixCore.h"

namespace zembrix {
namespace basic_structures {

// Out of line, so that the library holds each class's type information.
CCapturedResultItem::~CCapturedResultItem() = default;
COriginalImageResultItem::~COriginalImageResultItem() = default;
CCapturedResultBase::~CCapturedResultBase() = default;

} // namespace basic_structures
} // namespace zembrix
