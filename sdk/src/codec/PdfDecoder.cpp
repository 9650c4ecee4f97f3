// PDF: each open document is rendered by a renderer process of its own (sdk/renderer), which
// the operating system bounds and which is killed at a stop, past a page's time, and when the
// document closes. Its pixels come back through a shared memory file; its standard error is read
// and dropped. Whatever happens to it is a page's error: the caller's process goes on.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "DecoderCommon.h"
#include "Protocol.h"
#include "ZembrixOrvantaRouterStandIn.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZEMBRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMBRIX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZEMBRIX_ADDRESS_SANITIZER
#define ZEMBRIX_ADDRESS_SANITIZER 0
#endif

namespace zembrix {
namespace codec {

namespace {

namespace wire = renderer;

// How long a page may take by the clock, however little processor time it uses: past it, the
// renderer is stuck and is ended.
constexpr auto kPageWallTime = std::chrono::seconds(6 * standin::kMaxPdfPageSeconds);
constexpr const char* kNotStarted = "its renderer could not be started.";
// How often a stop is looked for while the renderer works.
constexpr int kPollMilliseconds = 20;

// What opening a document may hold in its renderer: a damaged file's cross-reference table is
// rebuilt from its objects, which may take several times the file.
std::uint64_t OpenBytes(std::size_t length) {
    return std::min<std::uint64_t>(standin::kMaxPdfOpenBytes,
                                   standin::kMaxCaptureBytes + standin::kPdfOpenBytesPerFileByte * length);
}

// The renderer program: next to the library or program that holds this codec, or, for a program
// in a build's folder of programs, in the libraries' folder beside it. Never destroyed: it may be
// asked while the process exits.
const std::string& ProgramPath() {
    static const std::string* path = [] {
        Dl_info info;
        std::string folder;
        if (dladdr(reinterpret_cast<void*>(&OpenPdf), &info) != 0 && info.dli_fname != nullptr) {
            folder = info.dli_fname;
            const std::size_t slash = folder.rfind('/');
            folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
        }
        for (const std::string& candidate : {folder + "/" + wire::kProgramName, folder + "/../lib/" + wire::kProgramName}) {
            if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return new std::string(candidate);
        }
        return new std::string();
    }();
    return *path;
}

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    int Get() const { return fd; }
    void Reset() {
        if (fd >= 0) close(fd);
        fd = -1;
    }

private:
    int fd = -1;
};

// A copy of a descriptor above the renderer's own numbers, so that setting them up overwrites none.
FileDescriptor Above(int fd) { return FileDescriptor(fcntl(fd, F_DUPFD_CLOEXEC, 10)); }

bool WriteAll(int fd, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, std::min<std::size_t>(length, 1u << 30));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// How a request to the renderer went.
enum class Heard { Reply, Stopped, Overtime, Ended, NotStarted };

// One renderer process and the descriptors it shares with the codec.
class RendererProcess {
public:
    RendererProcess() = default;
    ~RendererProcess() { End(); }
    RendererProcess(const RendererProcess&) = delete;
    RendererProcess& operator=(const RendererProcess&) = delete;

    bool Running() const { return pid > 0; }

    // Starts the renderer on the document in `document` and the page pixels in `pixels`.
    bool Start(int document, int pixels, std::uint64_t openBytes) {
        const std::string& program = ProgramPath();
        if (program.empty()) return false;
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
        FileDescriptor ours(pair[0]);
        FileDescriptor theirs(pair[1]);
        int errorPipe[2];
        if (pipe2(errorPipe, O_CLOEXEC) != 0) return false;
        FileDescriptor errorRead(errorPipe[0]);
        FileDescriptor errorWrite(errorPipe[1]);
        const FileDescriptor control = Above(theirs.Get());
        const FileDescriptor documentCopy = Above(document);
        const FileDescriptor pixelsCopy = Above(pixels);
        const FileDescriptor errors = Above(errorWrite.Get());
        if (control.Get() < 0 || documentCopy.Get() < 0 || pixelsCopy.Get() < 0 || errors.Get() < 0) return false;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errors.Get(), 2);
        posix_spawn_file_actions_adddup2(&actions, control.Get(), wire::kControl);
        posix_spawn_file_actions_adddup2(&actions, documentCopy.Get(), wire::kDocument);
        posix_spawn_file_actions_adddup2(&actions, pixelsCopy.Get(), wire::kPixels);
        posix_spawn_file_actions_addclosefrom_np(&actions, wire::kPixels + 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        // A group of its own: a terminal's interrupt is the caller's to handle, and it ends the
        // renderer by going.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        const std::string limit = std::to_string(openBytes);
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(limit.c_str()), nullptr};
#if ZEMBRIX_ADDRESS_SANITIZER
        // Refused allocations come back as failures, as the system's bound would make them.
        char options[] = "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0";
        char* environment[] = {options, nullptr};
#else
        char* environment[] = {nullptr};
#endif
        pid_t child = -1;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environment);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) return false;
        pid = child;
        socket = std::move(ours);
        errorsFrom = std::move(errorRead);
        return true;
    }

    // Sends `request` and waits for its reply, a stop, the page's time, or the renderer's end.
    Heard Ask(const wire::Request& request, wire::Reply& reply, const Budget& budget) {
        if (!Send(request)) return Ending();
        const auto deadline = std::chrono::steady_clock::now() + kPageWallTime;
        auto* into = reinterpret_cast<unsigned char*>(&reply);
        std::size_t got = 0;
        for (;;) {
            if (StopRequested(budget)) {
                End();
                return Heard::Stopped;
            }
            pollfd watched[2] = {{socket.Get(), POLLIN, 0}, {errorsFrom.Get(), POLLIN, 0}};
            const int ready = poll(watched, errorsFrom.Get() >= 0 ? 2 : 1, kPollMilliseconds);
            if (ready < 0 && errno != EINTR) return Ending();
            if (ready > 0 && watched[1].revents != 0) DrainErrors();
            if (ready > 0 && watched[0].revents != 0) {
                const ssize_t read = recv(socket.Get(), into + got, sizeof reply - got, MSG_DONTWAIT);
                if (read == 0 || (read < 0 && errno != EINTR && errno != EAGAIN)) return Ending();
                if (read > 0) got += static_cast<std::size_t>(read);
                if (got == sizeof reply) return Heard::Reply;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                End();
                return Heard::Overtime;
            }
        }
    }

    // How the renderer ended, after Ask answered Ended or Overtime: its signal, or 0.
    int Signal() const { return signal; }

    // Ends the renderer now, whatever it does.
    void End() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            Reap();
        }
        socket.Reset();
        errorsFrom.Reset();
    }

private:
    bool Send(const wire::Request& request) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&request);
        std::size_t sent = 0;
        while (sent < sizeof request) {
            const ssize_t written = send(socket.Get(), bytes + sent, sizeof request - sent, MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            sent += static_cast<std::size_t>(written);
        }
        return true;
    }

    // The renderer's end of the socket closed, which it does only as it exits; or the socket
    // failed, and it is ended.
    Heard Ending() {
        if (pid > 0) {
            pollfd watched = {socket.Get(), POLLIN, 0};
            if (poll(&watched, 1, 0) <= 0 || (watched.revents & (POLLHUP | POLLIN)) == 0) kill(pid, SIGKILL);
            Reap();
        }
        socket.Reset();
        errorsFrom.Reset();
        return Heard::Ended;
    }

    void Reap() {
        int status = 0;
        pid_t reaped;
        do {
            reaped = waitpid(pid, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        signal = reaped == pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        pid = -1;
    }

    // What the renderer writes to its standard error is read, so that it never waits on it, and
    // dropped.
    void DrainErrors() {
        char dropped[4096];
        const ssize_t read = ::read(errorsFrom.Get(), dropped, sizeof dropped);
        if (read == 0) errorsFrom.Reset();
    }

    pid_t pid = -1;
    FileDescriptor socket;
    FileDescriptor errorsFrom;
    int signal = 0;
};

class PdfDocument final : public Document::Reader {
public:
    Outcome Open(const unsigned char* bytes, std::size_t length) {
        openBytes = OpenBytes(length);
        document = FileDescriptor(memfd_create("zembrix-pdf-document", MFD_CLOEXEC));
        pixels = FileDescriptor(memfd_create("zembrix-pdf-page", MFD_CLOEXEC));
        if (document.Get() < 0 || pixels.Get() < 0 || !WriteAll(document.Get(), bytes, length)) {
            return {EC_NO_MEMORY, "Not enough memory to read the PDF document.", 0};
        }
        Budget always;
        wire::Reply reply;
        const std::string which = "Failed to read the PDF document: ";
        switch (StartAndOpen(always, reply)) {
        case Heard::Reply: break;
        case Heard::Stopped: return {EC_IMAGE_READ_FAILED, which + "reading was stopped.", 0};
        case Heard::Overtime: return {EC_IMAGE_READ_FAILED, which + OpeningTooLong(), 0};
        case Heard::Ended: return {EC_IMAGE_READ_FAILED, which + EndedHow(OpeningTooLong()), 0};
        case Heard::NotStarted: return {EC_IMAGE_READ_FAILED, which + kNotStarted, 0};
        }
        if (reply.told != wire::Told::Done) return {EC_IMAGE_READ_FAILED, which + reply.text, 0};
        pages = static_cast<int>(reply.values[0]);
        more = reply.values[1] != 0;
        return {0, "", more ? pages + 1 : pages};
    }

    Page Read(int index, int pdfDpi, Budget& budget) override {
        const int dpi = std::max(pdfDpi, 1);
        const std::string which = "Failed to read page " + std::to_string(index + 1) + " of the PDF document: ";
        if (index >= pages) {
            return Failed(EC_IMAGE_READ_FAILED, which + "the document holds more than the " +
                                                    std::to_string(pages) +
                                                    " pages that one document may; the pages past them are not read.");
        }
        if (StopRequested(budget)) return Stopped(which);
        wire::Reply reply;
        if (!process.Running()) {
            const Heard opened = StartAndOpen(budget, reply);
            if (opened != Heard::Reply) return Unheard(opened, which, {});
            if (reply.told != wire::Told::Done) return Failed(EC_IMAGE_READ_FAILED, which + reply.text);
        }
        wire::Request measure;
        measure.ask = wire::Ask::Measure;
        measure.page = index;
        measure.dpi = dpi;
        Heard heard = process.Ask(measure, reply, budget);
        if (heard != Heard::Reply) return Unheard(heard, which, {});
        if (reply.told != wire::Told::Done) return Failed(EC_IMAGE_READ_FAILED, which + reply.text);
        const std::int64_t columns = reply.values[0];
        const std::int64_t rows = reply.values[1];
        const Made made = {static_cast<int>(reply.values[2]), static_cast<int>(reply.values[3])};
        if (columns < 1 || rows < 1 || !SizeFits(static_cast<std::uint64_t>(columns), static_cast<std::uint64_t>(rows))) {
            return Failed(EC_IMAGE_READ_FAILED, which + "it is too large at " + std::to_string(dpi) + " dpi.");
        }
        // A page made of what already passed a bound on another page passes it too.
        for (const int part : {made.object, made.content}) {
            const auto found = part > 0 ? bounded.find(part) : bounded.end();
            if (found != bounded.end()) return Failed(EC_IMAGE_READ_FAILED, which + found->second);
        }
        const std::uint64_t count = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
        Page refused;
        if (!Admit(budget, count, 3, 0, which, refused)) return refused;
        if (ftruncate(pixels.Get(), static_cast<off_t>(count * 3)) != 0) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the PDF document.");
        }
        wire::Request draw;
        draw.ask = wire::Ask::Draw;
        draw.page = index;
        draw.dpi = dpi;
        draw.room = budget.bytes;
        heard = process.Ask(draw, reply, budget);
        if (heard != Heard::Reply) return Unheard(heard, which, made);
        switch (reply.told) {
        case wire::Told::Done: break;
        case wire::Told::PastRoom: return PastBudget(which);
        case wire::Told::Bound: return Bounded(which, reply.text, made);
        default: return Failed(EC_IMAGE_READ_FAILED, which + reply.text);
        }
        Pixels page;
        if (!page.Allocate(static_cast<int>(columns), static_cast<int>(rows), 3)) {
            return Failed(EC_NO_MEMORY, "Not enough memory to read the PDF document.");
        }
        std::size_t at = 0;
        while (at < page.Length()) {
            const ssize_t read = pread(pixels.Get(), page.Data() + at, page.Length() - at, static_cast<off_t>(at));
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) return Failed(EC_IMAGE_READ_FAILED, which + "it could not be rendered.");
            at += static_cast<std::size_t>(read);
        }
        return page.ToPage();
    }

private:
    // What a page is made of: its object and its first content stream (0: none).
    struct Made {
        int object;
        int content;
    };

    Heard StartAndOpen(const Budget& budget, wire::Reply& reply) {
        if (!process.Start(document.Get(), pixels.Get(), openBytes)) return Heard::NotStarted;
        wire::Request open;
        open.ask = wire::Ask::Open;
        return process.Ask(open, reply, budget);
    }

    static std::string OpeningTooLong() {
        return "opening it would pass the " + std::to_string(standin::kMaxPdfPageSeconds) +
               " seconds of processor time that it may take.";
    }

    static std::string PageTooLong() {
        return "rendering it would pass the " + std::to_string(standin::kMaxPdfPageSeconds) +
               " seconds of processor time that a page may take.";
    }

    // What ended the renderer, told as the page's (or the document's) error.
    std::string EndedHow(const std::string& overtime) const {
        const int signal = process.Signal();
        if (signal == SIGXCPU) return overtime;
        if (signal != 0) return "its renderer ended with signal " + std::to_string(signal) + ".";
        return "its renderer ended unexpectedly.";
    }

    Page Unheard(Heard heard, const std::string& which, Made made) {
        switch (heard) {
        case Heard::Stopped: return Stopped(which);
        case Heard::Overtime: return Bounded(which, PageTooLong(), made);
        case Heard::NotStarted: return Failed(EC_IMAGE_READ_FAILED, which + kNotStarted);
        default: return Bounded(which, EndedHow(PageTooLong()), made);
        }
    }

    Page Bounded(const std::string& which, const std::string& why, Made made) {
        for (const int part : {made.object, made.content}) {
            if (part > 0) bounded.emplace(part, why);
        }
        return Failed(EC_IMAGE_READ_FAILED, which + why);
    }

    FileDescriptor document;
    FileDescriptor pixels;
    std::uint64_t openBytes = 0;
    RendererProcess process;
    int pages = 0;
    bool more = false;
    // The objects and content streams of pages that passed a bound, and the bound's message.
    std::map<int, std::string> bounded;
};

} // namespace

std::unique_ptr<Document::Reader> OpenPdf(const unsigned char* bytes, std::size_t length, Outcome& opened) {
    auto pdf = std::make_unique<PdfDocument>();
    opened = pdf->Open(bytes, length);
    if (opened.code != 0) return nullptr;
    return pdf;
}

} // namespace codec
} // namespace zembrix
