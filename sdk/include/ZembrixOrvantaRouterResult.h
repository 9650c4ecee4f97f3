// Captured results of the router library: what one capture answers, and the answers of a
// multi-page capture. Both are counted (ZembrixCoreRetainable.h): what a capture returns carries
// one reference for the caller, who gives it back with Release.
#pragma once

#include "ZembrixCodeParser.h"
#include "ZembrixCore.h"
#include "ZembrixDocumentNormalizer.h"
#include "ZembrixLabelRecognizer.h"

namespace zembrix {
namespace kex {
class CDecodedBarcodesResult;
} // namespace kex

namespace pul {

// The items a capture produced (original image, barcodes, ...) with the capture's error code and
// message. A capture that fails still answers a result, carrying the error and no items.
class ZEMBRIX_API CCapturedResult : public basic_structures::CCapturedResultBase {
public:
    virtual int GetItemsCount() const = 0;
    // Borrowed from the result, valid while the result lives; null for an index out of range. (The
    // stand-in holds the item it answers for the thread that asked, until that thread asks the result
    // again or ends: so the item stays valid for it whichever thread removes it meanwhile.)
    virtual const basic_structures::CCapturedResultItem* GetItem(int index) const = 0;
    // Each answers an error code. The result holds a reference on every item it holds: AddItem
    // takes one, RemoveItem gives it back at once. A null item (EC_NULL_POINTER),
    // an item already held (add) or not held (remove) (EC_PARAMETER_VALUE_INVALID) are refused.
    virtual int RemoveItem(const basic_structures::CCapturedResultItem* item) = 0;
    virtual bool HasItem(const basic_structures::CCapturedResultItem* item) const = 0;
    virtual int AddItem(const basic_structures::CCapturedResultItem* item) = 0;
    // The typed parts of the result: each a new object carrying one reference for the caller, or
    // null when the result holds no such part.
    virtual kex::CDecodedBarcodesResult* GetDecodedBarcodesResult() const = 0;
    virtual nio::CRecognizedTextLinesResult* GetRecognizedTextLinesResult() const = 0;
    virtual suh::CProcessedDocumentResult* GetProcessedDocumentResult() const = 0;
    virtual mav::CParsedResult* GetParsedResult() const = 0;
    virtual CCapturedResult* Retain() = 0;
    virtual void Release() = 0;

protected:
    ~CCapturedResult() override;
};

// The results of a multi-page capture, one per page in page order. It holds a reference on each.
class ZEMBRIX_API CCapturedResultArray {
public:
    virtual int GetResultsCount() const = 0;
    // Borrowed from the array; null for an index out of range.
    virtual const CCapturedResult* GetResult(int index) const = 0;
    virtual CCapturedResultArray* Retain() = 0;
    virtual void Release() = 0;

protected:
    virtual ~CCapturedResultArray();
};

} // namespace pul
} // namespace zembrix
