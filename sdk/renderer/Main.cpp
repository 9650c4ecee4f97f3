// The PDF renderer: one process for one open document, started by the codec, maybe before the
// document is opened. It answers the codec's requests one at a time (Protocol.h) and goes when the
// codec closes its end, or dies.
// The operating system bounds it: its address space from when it opens its document, and its
// processor time for each page from when the page is measured; the codec kills it at a stop.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "PdfPages.h"
#include "Protocol.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace {

using zembrix::renderer::Ask;
using zembrix::renderer::kControl;
using zembrix::renderer::kPixelsOffset;
using zembrix::renderer::PdfPages;
using zembrix::renderer::Reply;
using zembrix::renderer::Request;
using zembrix::renderer::Told;

// Reads a whole request, and the descriptor sent with it, if any, into `received` (closing the
// one it held).
bool ReadWhole(int fd, void* data, std::size_t length, int& received) {
    auto* at = static_cast<unsigned char*>(data);
    while (length > 0) {
        iovec part = {at, length};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr message = {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
                header->cmsg_len >= CMSG_LEN(sizeof(int))) {
                if (received >= 0) close(received);
                std::memcpy(&received, CMSG_DATA(header), sizeof(int));
            }
        }
        at += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteWhole(int fd, const void* data, std::size_t length) {
    const auto* at = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t sent = send(fd, at, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Ends the process as soon as the codec's end closes, whatever it is doing: the codec went.
void WatchTheCodec() {
    pollfd watched = {kControl, POLLRDHUP, 0};
    for (;;) {
        const int ready = poll(&watched, 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 0) _exit(0);
    }
}

// From now, `seconds` more of processor time; the system ends the process past them (SIGXCPU).
void AllowSeconds(int seconds) {
    timespec used = {0, 0};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    rlimit limit = {0, 0};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return;
    limit.rlim_cur = static_cast<rlim_t>(used.tv_sec) + 1 + static_cast<rlim_t>(seconds);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_CPU, &limit);
}

struct Mapping {
    void* data = MAP_FAILED;
    std::size_t length = 0;
    Mapping(int fd, bool writable) {
        struct stat status;
        if (fd < 0 || fstat(fd, &status) != 0 || status.st_size <= 0) return;
        length = static_cast<std::size_t>(status.st_size);
        data = mmap(nullptr, length, writable ? PROT_READ | PROT_WRITE : PROT_READ,
                    writable ? MAP_SHARED | MAP_POPULATE : MAP_SHARED, fd, 0);
    }
    ~Mapping() {
        if (data != MAP_FAILED) munmap(data, length);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    unsigned char* Bytes() const { return data == MAP_FAILED ? nullptr : static_cast<unsigned char*>(data); }
};

// The bytes of address space the process holds now.
rlim_t AddressSpace() {
    unsigned long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Bounds the address space from now: what opening holds, then a page's rendering and its pixels,
// besides what the program held as it started (with AddressSanitizer, the address space it
// reserves for its own books) and the document's bytes.
void BoundAddressSpace(rlim_t started, std::uint64_t openLimit, std::size_t document) {
    const rlim_t space = started + static_cast<rlim_t>(openLimit) + zembrix::standin::kMaxPdfRenderBytes +
                         3 * zembrix::standin::kMaxImagePixels + document + (rlim_t{1} << 30);
    const rlimit addressSpace = {space, space};
    setrlimit(RLIMIT_AS, &addressSpace);
}

} // namespace

int main() {
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    try {
        std::thread(&WatchTheCodec).detach();
    } catch (...) {
        return 2;
    }
    auto* pages = new (std::nothrow) PdfPages;
    if (pages == nullptr) return 2;
    // Standard error comes back to the process itself, unblocking, so that what libjpeg writes
    // there of a page's data is heard with it.
    int errors[2];
    if (pipe2(errors, O_NONBLOCK | O_CLOEXEC) == 0 && dup2(errors[1], STDERR_FILENO) >= 0) {
        close(errors[1]);
        pages->HearFrom(errors[0]);
    }
    const rlim_t started = AddressSpace();
    // Held for the process's life once opened: the document's bytes, which MuPDF reads.
    const Mapping* document = nullptr;
    // The memory file sent with the last request: the document's, or a page's pixels.
    int received = -1;
    Request request;
    while (ReadWhole(kControl, &request, sizeof request, received)) {
        Reply reply;
        try {
            switch (request.ask) {
            case Ask::Open:
                AllowSeconds(zembrix::standin::kMaxPdfPageSeconds);
                if (document != nullptr) {
                    reply = Answered(Told::Failed, "it is open already.");
                    break;
                }
                document = new Mapping(received, false);
                BoundAddressSpace(started, request.room, document->length);
                reply = document->Bytes() == nullptr
                            ? Answered(Told::Failed, "it is damaged.")
                            : pages->Open(document->Bytes(), document->length, static_cast<std::size_t>(request.room));
                break;
            case Ask::Measure:
                AllowSeconds(zembrix::standin::kMaxPdfPageSeconds);
                reply = pages->Measure(request.page, request.dpi);
                break;
            case Ask::Draw: {
                const Mapping pixels(received, true);
                reply = pixels.Bytes() == nullptr || pixels.length < kPixelsOffset
                            ? Answered(Told::Failed, "it could not be rendered.")
                            : pages->Draw(pixels.Bytes() + kPixelsOffset, pixels.length - kPixelsOffset, request.room);
                break;
            }
            default: reply = Answered(Told::Failed, "it could not be rendered.");
            }
        } catch (const std::bad_alloc&) {
            reply = Answered(Told::Failed, "there is not enough memory to render it.");
        }
        // Mapped when needed: the descriptor goes.
        if (received >= 0) close(received);
        received = -1;
        if (!WriteWhole(kControl, &reply, sizeof reply)) break;
    }
    delete pages;
    delete document;
    return 0;
}
