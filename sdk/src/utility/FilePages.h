// What the image reader and the fetchers share: reading a file whole, the pages they are asked for,
// and reading one page of a file's bytes into a tagged image.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ImageDecoder.h"
#include "ZembrixCore.h"
#include "ZembrixCoreStandIn.h"

namespace zembrix {
namespace utility {
namespace pages {

// Reads a regular file whole, as the router's captures read it: EC_OK, or EC_FILE_TYPE_NOT_SUPPORTED
// for anything but a regular file, EC_IMAGE_READ_FAILED for one too large and EC_FILE_NOT_FOUND for
// one that is missing, may not be read or cannot be read, with the reason ("it is too large", "it
// may not be read") in `reason` when asked.
int ReadFile(const char* path, std::string& content, const char** reason = nullptr);

// The pages of SetPages, ascending and without repeats; an error code for a bad array.
int MakeSelection(const int* pages, int count, std::vector<int>& selection);

// EC_OK, or EC_PARAMETER_VALUE_INVALID for a dpi below 1.
int CheckParameter(const basic_structures::CPDFReadingParameter& parameter);

// The first page at or after `from` that the selection holds (any page when it is empty), or
// `pageCount` when none is left.
int NextPage(const std::vector<int>& selection, int from, int pageCount);

// One page of a file; on failure `image` stays empty and `code` and `message` tell why.
struct Read {
    int code = 0;
    std::string message;
    std::unique_ptr<basic_structures::CImageData> image;
    // Not read now: its pixels would pass the budget of the pages read ahead and kept.
    bool waits = false;
    // Its reading was stopped: nothing to tell, and the page is still to be read.
    bool cutShort = false;
};

// A file opened once for all its pages: its bytes and what they hold. Its pages are read one at a
// time, whatever the threads that ask; a reader of one waits for the page being read.
class File {
public:
    // Takes the bytes over; EC_OK and the page count, or what keeps them from being read.
    codec::Outcome Open(std::string bytes);
    int PageCount() const { return pageCount; }
    // Page `index`, tagged with `path` (may be null), its number and the page count. With a budget
    // (of the pages a fetcher reads ahead and keeps), only within what it has left, and the page
    // counts in it until it is deleted or handed out of an adapter's buffer. Once `stopRequested`
    // (empty: never) answers true, the reading ends, cut short. A read that throws (memory running
    // out) answers a failure: EC_NO_MEMORY, or EC_UNKNOWN with the exception's text.
    Read ReadPage(int index, int dpi, const char* path, const std::shared_ptr<standin::ImageBudget>& kept = nullptr,
                  const std::function<bool()>& stopRequested = nullptr);

private:
    Read ReadPageOf(int index, int dpi, const char* path, const std::shared_ptr<standin::ImageBudget>& kept,
                    const std::function<bool()>& stopRequested);

    std::mutex reading;
    std::string content;
    codec::Document document;
    int pageCount = 0;
};

} // namespace pages
} // namespace utility
} // namespace zembrix
