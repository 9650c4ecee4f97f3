#include "RendererProcess.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "PixelFiles.h"
#include "ZembrixOrvantaRouterStandIn.h"

namespace zembrix {
namespace codec {

namespace {

namespace wire = renderer;

// How long a page may take by the clock, however little processor time it uses: past it, the
// renderer is stuck and is ended.
constexpr auto kPageWallTime = std::chrono::seconds(6 * standin::kMaxPdfPageSeconds);
// Renderers started, for their serials.
std::atomic<std::uint64_t> renderersStarted{0};
// How often a stop is looked for while the renderer works.
constexpr int kPollMilliseconds = 20;

// The renderer program: next to the library or program that holds this codec, or, for a program
// in a build's folder of programs, in the libraries' folder beside it. Never destroyed: it may be
// asked while the process exits.
const std::string& ProgramPath() {
    static const std::string* path = [] {
        Dl_info info;
        std::string folder;
        if (dladdr(reinterpret_cast<void*>(&ProgramPath), &info) != 0 && info.dli_fname != nullptr) {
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

// A copy of a descriptor above the renderer's own numbers, so that setting them up overwrites none.
FileDescriptor Above(int fd) { return FileDescriptor(fcntl(fd, F_DUPFD_CLOEXEC, 10)); }

} // namespace

namespace {

// A renderer started, with the codec's ends of its descriptors.
struct Started {
    pid_t pid = -1;
    FileDescriptor socket;
    FileDescriptor errors;
};

Started Spawn() {
    Started started;
    const std::string& program = ProgramPath();
    if (program.empty()) return started;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return started;
    FileDescriptor ours(pair[0]);
    FileDescriptor theirs(pair[1]);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return started;
    FileDescriptor errorRead(errorPipe[0]);
    FileDescriptor errorWrite(errorPipe[1]);
    const FileDescriptor control = Above(theirs.Get());
    const FileDescriptor errors = Above(errorWrite.Get());
    if (control.Get() < 0 || errors.Get() < 0) return started;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors.Get(), 2);
    posix_spawn_file_actions_adddup2(&actions, control.Get(), wire::kControl);
    posix_spawn_file_actions_addclosefrom_np(&actions, wire::kControl + 1);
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
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
#if ZEMBRIX_ADDRESS_SANITIZER
    // An allocation past the address space the system allows comes back as a failure, as it does
    // without AddressSanitizer, instead of ending the renderer.
    char options[] = "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0";
    char* environment[] = {options, nullptr};
#else
    char* environment[] = {nullptr};
#endif
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return started;
    started.pid = child;
    started.socket = std::move(ours);
    started.errors = std::move(errorRead);
    return started;
}

// One renderer started ahead, holding no document yet, for the next document to open: its
// program's start then costs that document nothing. Never destroyed: it ends by itself when this
// process goes. A child forked from this process leaves its parent's alone.
struct Spare {
    std::mutex mutex;
    Started started;
    pid_t process = getpid();
};

Spare& TheSpare() {
    static Spare* spare = new Spare;
    return *spare;
}

// The spare, when there is one still running; none in a child forked from its process.
Started TakeSpare() {
    Spare& spare = TheSpare();
    Started taken;
    {
        std::lock_guard<std::mutex> lock(spare.mutex);
        if (spare.process != getpid()) {
            spare.started = Started();
            spare.process = getpid();
            return taken;
        }
        taken = std::move(spare.started);
        spare.started = Started();
    }
    int status = 0;
    if (taken.pid > 0 && waitpid(taken.pid, &status, WNOHANG) != 0) taken = Started();
    return taken;
}

// Starts a spare when there is none.
void Refill() {
    Spare& spare = TheSpare();
    {
        std::lock_guard<std::mutex> lock(spare.mutex);
        if (spare.started.pid > 0 && spare.process == getpid()) return;
    }
    Started started = Spawn();
    if (started.pid <= 0) return;
    std::unique_lock<std::mutex> lock(spare.mutex);
    if (spare.started.pid <= 0 && spare.process == getpid()) {
        spare.started = std::move(started);
        return;
    }
    lock.unlock();
    // Another thread refilled it meanwhile.
    kill(started.pid, SIGKILL);
    while (waitpid(started.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool RendererProcess::Start() {
    Started started = TakeSpare();
    if (started.pid <= 0) started = Spawn();
    if (started.pid <= 0) return false;
    pid = started.pid;
    serial = ++renderersStarted;
    socket = std::move(started.socket);
    errorsFrom = std::move(started.errors);
    Refill();
    return true;
}

Heard RendererProcess::Ask(const wire::Request& request, wire::Reply& reply, const Budget& budget, int file) {
    if (!Send(request, file)) return Ending(false);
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
        if (ready < 0 && errno != EINTR) return Ending(false);
        if (ready > 0 && watched[1].revents != 0) DrainErrors();
        if (ready > 0 && watched[0].revents != 0) {
            const ssize_t read = recv(socket.Get(), into + got, sizeof reply - got, MSG_DONTWAIT);
            if (read == 0) return Ending(true);
            if (read < 0 && errno != EINTR && errno != EAGAIN) return Ending(false);
            if (read > 0) got += static_cast<std::size_t>(read);
            if (got == sizeof reply) return Heard::Reply;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            End();
            return Heard::Overtime;
        }
    }
}

void RendererProcess::End() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        Reap();
    }
    socket.Reset();
    errorsFrom.Reset();
}

bool RendererProcess::Send(const wire::Request& request, int file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&request);
    std::size_t sent = 0;
    while (sent < sizeof request) {
        iovec part = {const_cast<unsigned char*>(bytes + sent), sizeof request - sent};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message = {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // The descriptor goes with the request's first byte.
        if (file >= 0 && sent == 0) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &file, sizeof(int));
        }
        const ssize_t written = sendmsg(socket.Get(), &message, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

Heard RendererProcess::Ending(bool exiting) {
    if (exiting && pid > 0) Reap();
    End();
    return Heard::Ended;
}

void RendererProcess::Reap() {
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    signal = reaped == pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    pid = -1;
    PixelFiles::Ended(serial);
}

// What the renderer writes to its standard error is read, so that it never waits on it, and
// dropped.
void RendererProcess::DrainErrors() {
    char dropped[4096];
    const ssize_t read = ::read(errorsFrom.Get(), dropped, sizeof dropped);
    if (read == 0) errorsFrom.Reset();
}

} // namespace codec
} // namespace zembrix
