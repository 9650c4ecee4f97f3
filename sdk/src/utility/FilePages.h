// What the image reader and the fetchers share: reading a file whole, the pages they are asked for,
// and reading one page of a file's bytes into a tagged image.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ImageDecoder.h"
#include "ZembrixCore.h"

namespace zembrix {
namespace utility {
namespace pages {

// Reads a regular file whole, as the router's captures read it: EC_OK, or EC_FILE_TYPE_NOT_SUPPORTED
// for anything but a regular file, EC_IMAGE_READ_FAILED for one too large and EC_FILE_NOT_FOUND for
// one that cannot be opened, with the reason ("it is too large") in `reason` when asked.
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
    // Not read now: its pixels would pass the fetcher's budget while earlier pages are out.
    bool waits = false;
};

// The bytes of the pages a fetcher has handed out and that are not deleted yet, wherever they are:
// in an adapter's buffer, a router's queue, a capture. Shared by the fetcher and those pages.
class Ledger {
public:
    // What a next page may take: anything while no page is out, else what is left of the limit.
    std::uint64_t Available() const;
    void Add(std::uint64_t bytes);
    void Remove(std::uint64_t bytes);

private:
    mutable std::mutex mutex;
    std::uint64_t out = 0;
};

// A file opened once for all its pages: its bytes and what they hold.
class File {
public:
    // Takes the bytes over; EC_OK and the page count, or what keeps them from being read.
    codec::Outcome Open(std::string bytes);
    int PageCount() const { return pageCount; }
    // Page `index`, tagged with `path` (may be null), its number and the page count, within what
    // the ledger has left; a page read is counted in the ledger until it is deleted.
    Read ReadPage(int index, int dpi, const char* path, const std::shared_ptr<Ledger>& ledger);

private:
    std::string content;
    codec::Document document;
    int pageCount = 0;
};

} // namespace pages
} // namespace utility
} // namespace zembrix
