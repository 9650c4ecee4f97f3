// The renderer process of one PDF document, as the codec starts it, asks it and ends it.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "DecoderCommon.h"
#include "Protocol.h"

namespace zembrix {
namespace codec {

// A descriptor that closes when it goes.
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
    // Which renderer this is, of all the process starts; 0 before the first.
    std::uint64_t Serial() const { return serial; }

    // Starts a renderer, or takes the one started ahead; it opens a document when asked to.
    bool Start();
    // Sends `request`, with the descriptor `file` when one is given, and waits for its reply, a
    // stop, the page's time, or the renderer's end.
    Heard Ask(const renderer::Request& request, renderer::Reply& reply, const Budget& budget, int file = -1);
    // How the renderer ended, after Ask answered Ended: its signal, or 0.
    int Signal() const { return signal; }
    // Ends the renderer now, whatever it does.
    void End();

private:
    bool Send(const renderer::Request& request, int file);
    // The renderer is gone or going: `exiting`, its end of the socket closed, which it does only as
    // it exits, so it is waited for; else it is ended.
    Heard Ending(bool exiting);
    void Reap();
    void DrainErrors();

    pid_t pid = -1;
    std::uint64_t serial = 0;
    FileDescriptor socket;
    FileDescriptor errorsFrom;
    int signal = 0;
};

} // namespace codec
} // namespace zembrix
