// The stand-in router's captured results, result arrays and original-image items.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ResultItems.h"
#include "ZembrixOrvantaRouterResult.h"

namespace zembrix {
namespace pul {
namespace capture {

using basic_structures::CCapturedResultItem;
using basic_structures::CImageData;
using basic_structures::CImageTag;

// A result's getters for barcodes, text lines, documents and parsed data answer a reference that
// the caller releases; the router's worker wraps each one in a holder that releases it.
class CapturedResult final : public basic_structures::CRetainableImpl<CCapturedResult, CapturedResult> {
public:
    // Copies `tag` (null: none).
    CapturedResult(std::string hashId, const CImageTag* tag, int errorCode, std::string errorString);
    ~CapturedResult() override;

    const char* GetOriginalImageHashId() const override;
    const CImageTag* GetOriginalImageTag() const override;
    void GetRotationTransformMatrix(double matrix[9]) const override;
    // A code other than EC_OK makes the router's worker pass the code and GetErrorString to the
    // image source; the items are still handed on.
    int GetErrorCode() const override;
    const char* GetErrorString() const override;
    // Only while the capture that makes the result still holds it alone.
    void SetError(int code, std::string message);

    int GetItemsCount() const override;
    // The router's worker checks each answer for null before asking its type.
    const CCapturedResultItem* GetItem(int index) const override;
    // The router's worker removes barcodes while walking indexes from the last down, so no item
    // still to be checked is skipped.
    int RemoveItem(const CCapturedResultItem* item) override;
    // The router's worker asks this with an item taken from another result.
    bool HasItem(const CCapturedResultItem* item) const override;
    int AddItem(const CCapturedResultItem* item) override;
    kex::CDecodedBarcodesResult* GetDecodedBarcodesResult() const override;
    nio::CRecognizedTextLinesResult* GetRecognizedTextLinesResult() const override;
    suh::CProcessedDocumentResult* GetProcessedDocumentResult() const override;
    mav::CParsedResult* GetParsedResult() const override;

private:
    std::string hashId;
    // An owned copy of the tag given to the constructor; null when none was given.
    std::unique_ptr<CImageTag> tag;
    int errorCode;
    std::string errorString;
    // Mutable so that the const getters can lock it too.
    mutable std::mutex itemsMutex;
    standin::ResultItems<CCapturedResultItem> items;
};

class CapturedResultArray final
    : public basic_structures::CRetainableImpl<CCapturedResultArray, CapturedResultArray> {
public:
    CapturedResultArray();
    ~CapturedResultArray() override;

    int GetResultsCount() const override;
    const CCapturedResult* GetResult(int index) const override;

    // Takes over the caller's reference of `result`.
    void Append(CCapturedResult* result);

private:
    std::vector<CCapturedResult*> results;
};

// Its image is never changed: clones share it.
class OriginalImageItem final
    : public basic_structures::CCloneableImpl<basic_structures::COriginalImageResultItem, OriginalImageItem> {
public:
    // In the router's worker the capture holds the image, and the worker drops its own pointer
    // right after the capture returns.
    explicit OriginalImageItem(std::shared_ptr<const CImageData> image);
    OriginalImageItem(const OriginalImageItem& other);
    ~OriginalImageItem() override;

    basic_structures::CapturedResultItemType GetType() const override;
    const CCapturedResultItem* GetReferenceItem() const override;
    const char* GetTargetROIDefName() const override;
    const char* GetTaskName() const override;
    const CImageData* GetImageData() const override;

private:
    // Const and shared, so clones and the original give out the same image data.
    std::shared_ptr<const CImageData> image;
};

} // namespace capture
} // namespace pul
} // namespace zembrix
