/*
 * Shares page reading between the fetchers. ReadFile maps the codec's file outcomes onto error
 * codes and reasons. MakeSelection and NextPage decide which page comes next, and File reads one
 * page of its bytes into a tagged image within an optional byte budget. Reader holds what is to be
 * read (one document, or listed paths opened when their turn comes) under its mutex. ReadNext,
 * under the turn lock, takes the next page and reads it with the mutex let go, using the
 * generation to drop results of replaced content. Next repeats it, telling queued failures through
 * Tell, until a page, a stop or the end.
 */
#include "FilePages.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "ImageDecoder.h"
#include "ImageFile.h"
#include "ZembrixOrvantaRouterStandIn.h"
#include "ZembrixStandInCallGate.h"

namespace zembrix {
namespace utility {
namespace pages {

int ReadFile(const char* path, std::string& content, const char** reason) {
    const char* why = nullptr;
    int code = EC_FILE_NOT_FOUND;
    switch (codec::ReadFile(path, standin::kMaxCaptureFileBytes, content)) {
    case codec::FileRead::kRead: code = EC_OK; break;
    case codec::FileRead::kNotRegular:
        code = EC_FILE_TYPE_NOT_SUPPORTED;
        why = "it is not a regular file";
        break;
    case codec::FileRead::kTooLarge:
        code = EC_IMAGE_READ_FAILED;
        why = "it is too large";
        break;
    // One code for a file that cannot be read; the reason tells why.
    case codec::FileRead::kMissing: why = "it is not found"; break;
    case codec::FileRead::kDenied: why = "it may not be read"; break;
    case codec::FileRead::kFailed: why = "it cannot be read"; break;
    }
    if (reason != nullptr) *reason = why;
    return code;
}

// Example: {3, 1, 3} becomes {1, 3}. A count of 0 gives an empty selection, which NextPage treats
// as every page. On an error `selection` is left as it was, since it is swapped only at the end.
int MakeSelection(const int* pages, int count, std::vector<int>& selection) {
    if (count < 0) return EC_PARAMETER_VALUE_INVALID;
    if (count > 0 && pages == nullptr) return EC_NULL_POINTER;
    // With a count of 0 a null `pages` makes an empty range, which is allowed.
    std::vector<int> made(pages, pages + count);
    if (std::any_of(made.begin(), made.end(), [](int page) { return page < 0; })) return EC_PARAMETER_VALUE_INVALID;
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    selection.swap(made);
    return EC_OK;
}

int CheckParameter(const basic_structures::CPDFReadingParameter& parameter) {
    return parameter.dpi >= 1 ? static_cast<int>(EC_OK) : static_cast<int>(EC_PARAMETER_VALUE_INVALID);
}

// Example: for the selection {1, 3}, from 2 and 3 pages, lower_bound finds 3, which is not below
// 3, so 3 (none left) is answered.
int NextPage(const std::vector<int>& selection, int from, int pageCount) {
    if (selection.empty()) return std::min(from, pageCount);
    const auto next = std::lower_bound(selection.begin(), selection.end(), from);
    return next != selection.end() && *next < pageCount ? *next : pageCount;
}

codec::Outcome File::Open(std::string bytes) {
    content = std::move(bytes);
    const codec::Outcome opened =
        document.Open(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    // A document that fails to open counts as having no pages.
    pageCount = opened.code == EC_OK ? opened.pageCount : 0;
    return opened;
}

Read File::ReadPage(int index, int dpi, const char* path, const std::shared_ptr<standin::ImageBudget>& kept,
                    const std::function<bool()>& stopRequested) {
    // A page that fails is told as failed, never thrown: the fetchers go on past it rather than
    // read it again for ever.
    try {
        return ReadPageOf(index, dpi, path, kept, stopRequested);
    } catch (const std::exception& failure) {
        Read read;
        // Exceptions are told apart by type alone: std::bad_alloc becomes EC_NO_MEMORY and every
        // other exception EC_UNKNOWN.
        read.code = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ? EC_NO_MEMORY : EC_UNKNOWN;
        // Building the message may itself run out of memory; the read then carries its code with
        // an empty message.
        try {
            // The page is named one-based: index 0 is told as page 1.
            read.message = "Failed to read page " + std::to_string(index + 1) + ": " +
                           (read.code == EC_NO_MEMORY ? std::string("not enough memory.") : failure.what());
        } catch (const std::exception&) {
            // Told by its code alone.
        }
        return read;
    }
}

Read File::ReadPageOf(int index, int dpi, const char* path, const std::shared_ptr<standin::ImageBudget>& kept,
                      const std::function<bool()>& stopRequested) {
    Read read;
    codec::Budget budget;
    // Without `kept`, the codec's budget keeps its default bytes; with it, only what the budget
    // has left may be used.
    if (kept != nullptr) budget.bytes = kept->Available();
    budget.stopRequested = stopRequested;
    codec::Page page = document.Read(index, dpi, budget);
    // Over budget is no failure: no code is set, and the caller reads the same page again later.
    if (page.pastByteBudget) {
        read.waits = true;
        return read;
    }
    if (page.cutShort) {
        read.cutShort = true;
        return read;
    }
    read.code = page.code;
    read.message = std::move(page.message);
    // Without an image, a read never answers EC_OK, so the fetchers always treat it as a failure.
    if (page.image == nullptr) {
        if (read.code == EC_OK) read.code = EC_IMAGE_READ_FAILED;
        return read;
    }
    const basic_structures::CFileImageTag tag(path, index, pageCount);
    page.image->SetImageTag(&tag);
    // From here the pixels count in `kept` until the image is deleted or handed out.
    read.image = standin::CountInBudget(std::move(page.image), kept);
    return read;
}

namespace {

// Reads and opens the file at `path`; null with the failure when it cannot be read.
std::shared_ptr<File> Open(const std::string& path, int& code, std::string& message) {
    std::string content;
    const char* reason = nullptr;
    code = ReadFile(path.c_str(), content, &reason);
    if (code != EC_OK) {
        message = "Failed to read the file " + path + ": " + reason + ".";
        return nullptr;
    }
    auto opened = std::make_shared<File>();
    const codec::Outcome outcome = opened->Open(std::move(content));
    if (outcome.code != EC_OK) {
        code = outcome.code;
        message = "Failed to read the file " + path + ": " + outcome.message;
        return nullptr;
    }
    return opened;
}

} // namespace

Reader::Reader(const basic_structures::CPDFReadingParameter& parameter, std::shared_ptr<standin::ImageBudget> kept)
    : kept(std::move(kept)) {
    // An invalid parameter is ignored, not refused: the default one stays.
    if (CheckParameter(parameter) == EC_OK) this->parameter = parameter;
}

int Reader::SetParameter(const basic_structures::CPDFReadingParameter& parameter) {
    // The parameter is checked before the lock is taken; a bad one changes nothing.
    const int code = CheckParameter(parameter);
    if (code != EC_OK) return code;
    std::lock_guard<std::mutex> lock(mutex);
    this->parameter = parameter;
    return EC_OK;
}

int Reader::SetPages(const int* pages, int count) {
    std::vector<int> chosen;
    const int code = MakeSelection(pages, count, chosen);
    if (code != EC_OK) return code;
    std::lock_guard<std::mutex> lock(mutex);
    selection.swap(chosen);
    return EC_OK;
}

// `listed` stays false, so once the chosen pages are read the file is kept and ReadNext answers
// ended; a later SetPages can choose further pages of it.
void Reader::SetFile(std::shared_ptr<File> file, const char* path) {
    Current made;
    made.pageCount = file->PageCount();
    made.file = std::move(file);
    made.hasPath = path != nullptr;
    if (made.hasPath) made.path = path;
    Replace(std::move(made), {});
}

void Reader::SetImage(std::unique_ptr<basic_structures::CImageData> image, const char* path) {
    Current made;
    made.image = std::move(image);
    made.hasPath = path != nullptr;
    if (made.hasPath) made.path = path;
    // An image counts as one page, handed out without being read.
    made.pageCount = 1;
    Replace(std::move(made), {});
}

void Reader::SetPaths(std::vector<std::string> listed) { Replace(Current(), std::move(listed)); }

void Reader::Clear() { Replace(Current(), {}); }

// What was read before goes once the lock is let go: its pixels are freed outside it.
void Reader::Replace(Current made, std::vector<std::string> listed) {
    std::lock_guard<std::mutex> lock(mutex);
    std::swap(current, made);
    paths.swap(listed);
    // Reading starts again at the first path, and the raised generation makes any page still being
    // read of the old content cut short, with its result dropped.
    nextPath = 0;
    ++generation;
}

bool Reader::PagesRemain() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (current.file != nullptr || current.image != nullptr) {
        // A listed path counts as remaining even if it will fail to open.
        if (NextPage(selection, current.nextPage, current.pageCount) < current.pageCount) return true;
    }
    return nextPath < paths.size();
}

// Without the lock: a page's stop reads the atomic count while no lock is held.
void Reader::CutShort() { ++stops; }

void Reader::Abandon() {
    std::lock_guard<std::mutex> lock(mutex);
    gone = true;
    // Queued reports are dropped, and from now on ReadNext and Tell stop at once.
    reports.clear();
}

// Callers hold the mutex, which keeps reports in the order they were read.
void Reader::Queue(int code, std::string message) { reports.push_back({code, std::move(message)}); }

Reader::Fetched Reader::Next(basic_structures::CImageSourceAdapter& adapter) {
    // Lives on should the listener delete the fetcher.
    const std::shared_ptr<Reader> self = shared_from_this();
    Fetched fetched;
    for (;;) {
        Step step = Step::kNone;
        try {
            // If it throws, the step stays kNone: nothing now, not ended.
            step = ReadNext(fetched.image);
        } catch (const std::exception&) {
            // Memory ran out on the way: what was taken is left behind, and there is none for now.
        }
        if (step != Step::kFailed) {
            fetched.ended = step == Step::kEnded;
            return fetched;
        }
        // A failure is told, then the loop moves on to the next page or file; once the fetcher is
        // gone, nothing more is touched.
        if (!Tell(adapter)) return {};
    }
}

// The document or page is taken first: a call that fails on the way, memory running out, leaves it
// behind.
Reader::Step Reader::ReadNext(std::unique_ptr<basic_structures::CImageData>& image) {
    // The turn is held through the whole read, page decoding included, so two Next calls never
    // read at once; Tell runs only after it is let go.
    const std::lock_guard<std::mutex> reading(turn);
    for (;;) {
        if (standin::StopScope::Asked()) return Step::kNone;
        std::shared_ptr<File> file;
        std::string path;
        bool hasPath = true;
        bool listed = true;
        int page = 0;
        int dpi = 0;
        std::uint64_t seen = 0;
        // The stop count is taken before reading, so a CutShort from here on ends this read.
        const std::uint64_t stopsSeen = stops;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (gone) return Step::kNone;
            seen = generation;
            if (current.file == nullptr && current.image == nullptr) {
                if (nextPath >= paths.size()) return Step::kEnded;
                // The path is consumed before it is opened, so a file that fails is not tried
                // again.
                path = paths[nextPath++];
            } else {
                page = NextPage(selection, current.nextPage, current.pageCount);
                if (page >= current.pageCount) {
                    // A listed file is done with; a file set stays, should other pages be chosen.
                    if (!current.listed) return Step::kEnded;
                    // The finished listed file is dropped, and the loop opens the next path.
                    current = Current();
                    continue;
                }
                // Advanced under the lock before reading; a stopped or waiting read sets it back
                // below.
                current.nextPage = page + 1;
                if (current.image != nullptr) {
                    const basic_structures::CFileImageTag tag(current.hasPath ? current.path.c_str() : nullptr, 0, 1);
                    current.image->SetImageTag(&tag);
                    // The image is handed out once; afterwards the current document looks empty,
                    // and the remaining paths decide what follows.
                    image = std::move(current.image);
                    return Step::kPage;
                }
                file = current.file;
                dpi = parameter.dpi;
                hasPath = current.hasPath;
                path = current.path;
                listed = current.listed;
            }
        }
        // Opening happens outside the mutex, so the fetcher's other calls answer meanwhile.
        if (file == nullptr) {
            int code = EC_OK;
            std::string message;
            std::shared_ptr<File> opened = Open(path, code, message);
            std::lock_guard<std::mutex> lock(mutex);
            // A file of the paths before is no file of this fetcher's any more.
            if (generation != seen) continue;
            if (opened == nullptr) {
                Queue(code, std::move(message));
                // Answering kFailed makes Next tell the failure and go on to the next path.
                return Step::kFailed;
            }
            current.pageCount = opened->PageCount();
            current.file = std::move(opened);
            current.hasPath = true;
            current.path = std::move(path);
            current.listed = true;
            current.nextPage = 0;
            continue;
        }
        // Read without the lock: a stop of the thread that asks (a router's fetching thread, a
        // proactive adapter's own) or something else to read set meanwhile ends the reading.
        const auto stop = [this, seen, stopsSeen] {
            return generation != seen || stops != stopsSeen || standin::StopScope::Asked();
        };
        Read read = file->ReadPage(page, dpi, hasPath ? path.c_str() : nullptr, kept, stop);
        std::lock_guard<std::mutex> lock(mutex);
        if (generation != seen) continue;
        if (read.cutShort || read.waits) {
            // Stopped, or the budget is full: this page next time, unless pages were chosen anew.
            if (current.nextPage == page + 1) current.nextPage = page;
            return Step::kNone;
        }
        if (read.image != nullptr) {
            image = std::move(read.image);
            return Step::kPage;
        }
        // A listed file's failure names it, as "path: message"; a file or image that was set gets
        // the message alone.
        Queue(read.code, listed ? path + ": " + read.message : std::move(read.message));
        return Step::kFailed;
    }
}

bool Reader::Tell(basic_structures::CImageSourceAdapter& adapter) {
    std::unique_lock<std::mutex> lock(mutex);
    // When another call is already telling, this one returns at once and the reports it queued are
    // told by that call.
    if (telling || gone) return !gone;
    telling = true;
    while (!gone && !reports.empty()) {
        Report report = std::move(reports.front());
        reports.pop_front();
        // The listener is called without the lock, so it may call any method of its fetcher,
        // Abandon included, which ends this loop.
        lock.unlock();
        try {
            standin::ReportImageSourceError(&adapter, report.code, report.message.c_str());
        } catch (...) {
            // Not told, memory running out: the next report may fare better.
        }
        lock.lock();
    }
    telling = false;
    return !gone;
}

} // namespace pages
} // namespace utility
} // namespace zembrix
