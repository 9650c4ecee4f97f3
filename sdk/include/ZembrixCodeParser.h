// Code-parser module of the Zembrix SDK stand-in. Its results reach the bridge only as pointers
// handed to the code parser's sibling bridge library, so declarations are all it needs, and of a
// captured result's parsed part only how to give it back.
#pragma once

#include "ZembrixCore.h"

namespace zembrix {
namespace mav {

class CParsedResultItem;

// The parsed part of a captured result. Counted: given back with Release.
class CParsedResult : public basic_structures::CCapturedResultBase {
public:
    virtual CParsedResult* Retain() = 0;
    virtual void Release() = 0;

protected:
    ~CParsedResult() override = default;
};

} // namespace mav
} // namespace zembrix
