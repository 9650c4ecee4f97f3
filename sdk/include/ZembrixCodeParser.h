// Code-parser module of the Zembrix SDK stand-in. Its results reach the bridge only as pointers
// handed to the code parser's sibling bridge library, so declarations are all it needs.
#pragma once

namespace zembrix {
namespace mav {

class CParsedResultItem;
class CParsedResult;

} // namespace mav
} // namespace zembrix
