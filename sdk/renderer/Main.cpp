// The PDF renderer: one process for one open document, started by the codec. It answers the
// codec's requests one at a time (Protocol.h) and goes when the codec closes its end, or dies.
// The operating system bounds it: its address space from the start, and its processor time for
// each page from when the page is measured; the codec kills it at a stop.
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
using zembrix::renderer::kDocument;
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

std::size_t DocumentLength() {
    struct stat status;
    return fstat(kDocument, &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

Reply Failure(const char* text) {
    Reply reply;
    reply.told = Told::Failed;
    std::strncpy(reply.text, text, sizeof reply.text - 1);
    return reply;
}

} // namespace

int main(int argc, char** argv) {
    // argv[1]: the bytes that opening the document may take.
    if (argc < 2) return 2;
    const std::size_t openLimit = std::strtoull(argv[1], nullptr, 10);
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // What opening holds, then a page's rendering and its pixels, besides what the program holds
    // now (with AddressSanitizer, the address space it reserves for its own books).
    const rlim_t space = AddressSpace() + static_cast<rlim_t>(openLimit) + zembrix::standin::kMaxPdfRenderBytes +
                         3 * zembrix::standin::kMaxImagePixels + DocumentLength() + (rlim_t{1} << 30);
    const rlimit addressSpace = {space, space};
    setrlimit(RLIMIT_AS, &addressSpace);
    try {
        std::thread(&WatchTheCodec).detach();
    } catch (...) {
        return 2;
    }
    // Held for the process's life: the document's bytes and MuPDF's hold on them.
    const Mapping document(kDocument, false);
    auto* pages = new (std::nothrow) PdfPages;
    if (pages == nullptr) return 2;
    int measuredWidth = 0;
    int measuredHeight = 0;
    int pixelsFile = -1;
    Request request;
    while (ReadWhole(kControl, &request, sizeof request, pixelsFile)) {
        Reply reply;
        try {
            switch (request.ask) {
            case Ask::Open:
                AllowSeconds(zembrix::standin::kMaxPdfPageSeconds);
                reply = document.Bytes() == nullptr ? Failure("it is damaged.")
                                                    : pages->Open(document.Bytes(), document.length, openLimit);
                break;
            case Ask::Measure:
                AllowSeconds(zembrix::standin::kMaxPdfPageSeconds);
                reply = pages->Measure(request.page, request.dpi);
                measuredWidth = static_cast<int>(reply.values[0]);
                measuredHeight = static_cast<int>(reply.values[1]);
                break;
            case Ask::Draw: {
                const std::size_t needed =
                    static_cast<std::size_t>(measuredWidth) * static_cast<std::size_t>(measuredHeight) * 3;
                {
                    const Mapping pixels(pixelsFile, true);
                    reply = pixels.Bytes() == nullptr || pixels.length < kPixelsOffset + needed
                                ? Failure("it could not be rendered.")
                                : pages->Draw(pixels.Bytes() + kPixelsOffset, request.room);
                }
                if (pixelsFile >= 0) close(pixelsFile);
                pixelsFile = -1;
                break;
            }
            default: reply = Failure("it could not be rendered.");
            }
        } catch (const std::bad_alloc&) {
            reply = Failure("there is not enough memory to render it.");
        }
        if (!WriteWhole(kControl, &reply, sizeof reply)) break;
    }
    delete pages;
    return 0;
}
