// What the image reader and the fetchers share: reading a file whole, the pages they are asked for,
// reading one page of a file's bytes into a tagged image, and the fetchers' one way of reading pages.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// A file opened once for all its pages: its bytes and what they hold. One thread at a time reads its
// pages: the Reader's turn.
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

    std::string content;
    codec::Document document;
    int pageCount = 0;
};

// How both fetchers read pages: what is to be read (the file fetcher's one file or image, or the files
// of a directory, each opened when its turn comes), the pages chosen, and where the reading stands.
// One thread reads at a time (the turn); the state has a lock of its own, never held while a page is
// read, so that the fetcher's other calls answer meanwhile. What fails is queued under that lock, in
// the order it was read, and told to the adapter's error listener once neither lock is held, one
// report at a time: a listener may call any method of its fetcher, and the reports of two threads
// never cross. A report queued while another call is telling reports (further out on the same
// thread, a listener's own call, or on another thread) is told by that call, after those before it,
// so that no thread waits for another's listener.
class Reader : public std::enable_shared_from_this<Reader> {
public:
    // A parameter whose dpi is below 1 counts as the default one. `kept`: the budget of the pages
    // read ahead and kept (a directory fetcher's), or null.
    Reader(const basic_structures::CPDFReadingParameter& parameter, std::shared_ptr<standin::ImageBudget> kept);

    int SetParameter(const basic_structures::CPDFReadingParameter& parameter);
    int SetPages(const int* pages, int count);

    // What is read from now on, from its first page, in place of what was read before; the reading
    // of a page of that is cut short and the page dropped. A file already opened, tagged with the
    // path (may be null); an image of one page; or the files of the paths, opened in turn, whose
    // failures name them. Clear leaves nothing to read.
    void SetFile(std::shared_ptr<File> file, const char* path);
    void SetImage(std::unique_ptr<basic_structures::CImageData> image, const char* path);
    void SetPaths(std::vector<std::string> paths);
    void Clear();

    // Whether a page or a file remains to be read.
    bool PagesRemain() const;

    struct Fetched {
        std::unique_ptr<basic_structures::CImageData> image;
        // Nothing remains to be read.
        bool ended = false;
    };

    // The next page, past those that fail (each told to `adapter`'s listener). None, not ended, when
    // the calling thread is asked to stop (StopScope) or the budget is full: that page is read
    // next time. None as well once the fetcher is gone (Abandon, from its listener): the caller
    // must then touch it no more.
    Fetched Next(basic_structures::CImageSourceAdapter& adapter);

    // The fetcher is being destroyed: a call of Next under way on this thread (the fetcher deleted
    // by its listener) tells nothing more and answers none.
    void Abandon();

    // A page being read now, on any thread, ends cut short: it is read next time.
    void CutShort();

private:
    enum class Step { kPage, kFailed, kNone, kEnded };
    struct Report {
        int code;
        std::string message;
    };
    // The document being read.
    struct Current {
        std::shared_ptr<File> file;
        std::unique_ptr<basic_structures::CImageData> image;
        bool hasPath = false;
        std::string path;
        // Opened from a path of SetPaths: its failures name it.
        bool listed = false;
        int pageCount = 0;
        int nextPage = 0;
    };

    Step ReadNext(std::unique_ptr<basic_structures::CImageData>& image);
    void Replace(Current current, std::vector<std::string> paths);
    void Queue(int code, std::string message);
    // Tells the reports queued, unless another call tells them already; false once the fetcher is gone.
    bool Tell(basic_structures::CImageSourceAdapter& adapter);

    const std::shared_ptr<standin::ImageBudget> kept;
    // One Next at a time reads, never while a report is told.
    std::mutex turn;
    // Guards what follows.
    mutable std::mutex mutex;
    basic_structures::CPDFReadingParameter parameter;
    std::vector<int> selection;
    Current current;
    std::vector<std::string> paths;
    std::size_t nextPath = 0;
    // Raised whenever what is read is replaced: a page being read of what was read before is cut
    // short and dropped. Read without the lock by the page's stop.
    std::atomic<std::uint64_t> generation{0};
    // Raised by CutShort. Read without the lock by the page's stop.
    std::atomic<std::uint64_t> stops{0};
    std::deque<Report> reports;
    bool telling = false;
    bool gone = false;
};

} // namespace pages
} // namespace utility
} // namespace zembrix
