// The utility library lets no exception out of the SDK: an operation that throws answers a code.
#pragma once

#include <new>

#include "ZembrixCommon.h"

namespace zembrix {
namespace utility {

// Runs an operation that answers an error code: std::bad_alloc answers EC_NO_MEMORY, any other
// exception EC_UNKNOWN.
template <typename Operation>
int CodeOf(Operation&& operation) noexcept {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return EC_NO_MEMORY;
    } catch (...) {
        return EC_UNKNOWN;
    }
}

} // namespace utility
} // namespace zembrix
