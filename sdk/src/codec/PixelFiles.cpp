#include "PixelFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <list>
#include <mutex>

#include "Protocol.h"

namespace zembrix {
namespace codec {

namespace PixelFiles {

namespace {

// Files kept with no image: about what a process keeps of its freed pages.
constexpr std::size_t kKept = 2;

struct Held {
    File file;
    std::uint64_t renderer = 0;  // 0: ended
    bool inUse = false;
};

// Never destroyed: images may go while the process exits.
struct Pool {
    std::mutex mutex;
    std::list<Held> files;
    // The process the files are this pool's in: a child forked from it shares them with it.
    pid_t process = getpid();
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

void Close(const File& file) {
    if (file.bytes != nullptr) munmap(file.bytes, file.length);
    if (file.fd >= 0) close(file.fd);
}

// In a child forked from the pool's process, the files are shared with that process, which goes
// on using them: the child lets go of its copies of those without an image and keeps none. Under
// the pool's lock.
void ForgetForked(Pool& pool) {
    if (pool.process == getpid()) return;
    for (const Held& held : pool.files) {
        if (!held.inUse) Close(held.file);
    }
    pool.files.clear();
    pool.process = getpid();
}

// Keeps kKept files with no image, the most recent; the older ones close.
void Trim(Pool& pool, std::list<Held>& closing) {
    std::size_t idle = 0;
    for (auto held = pool.files.rbegin(); held != pool.files.rend();) {
        if (!held->inUse && ++idle > kKept) {
            auto erased = std::next(held).base();
            closing.splice(closing.end(), pool.files, erased);
            continue;
        }
        ++held;
    }
}

File Made(std::size_t length) {
    File file;
    if (sysconf(_SC_PAGESIZE) > static_cast<long>(renderer::kPixelsOffset)) return file;
    file.fd = memfd_create("zembrix-pdf-page", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file.fd < 0) return file;
    if (ftruncate(file.fd, static_cast<off_t>(renderer::kPixelsOffset + length)) != 0 ||
        fcntl(file.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        Close(file);
        return File();
    }
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd,
                        static_cast<off_t>(renderer::kPixelsOffset));
    if (mapped == MAP_FAILED) {
        Close(file);
        return File();
    }
    file.bytes = static_cast<unsigned char*>(mapped);
    file.length = length;
    return file;
}

} // namespace

File Take(std::size_t length, std::uint64_t renderer) {
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        ForgetForked(pool);
        for (Held& held : pool.files) {
            if (!held.inUse && held.file.length == length && (held.renderer == 0 || held.renderer == renderer)) {
                held.inUse = true;
                held.renderer = renderer;
                return held.file;
            }
        }
    }
    const File file = Made(length);
    if (file.fd < 0) return file;
    std::lock_guard<std::mutex> lock(pool.mutex);
    try {
        pool.files.push_back({file, renderer, true});
    } catch (...) {
        Close(file);
        return File();
    }
    return file;
}

void Release(const unsigned char* bytes) {
    Pool& pool = ThePool();
    std::list<Held> closing;
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        ForgetForked(pool);
        for (auto held = pool.files.begin(); held != pool.files.end(); ++held) {
            if (held->file.bytes == bytes) {
                held->inUse = false;
                // The most recent last.
                pool.files.splice(pool.files.end(), pool.files, held);
                break;
            }
        }
        Trim(pool, closing);
    }
    for (const Held& held : closing) Close(held.file);
}

void Ended(std::uint64_t renderer) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    for (Held& held : pool.files) {
        if (held.renderer == renderer) held.renderer = 0;
    }
}

} // namespace PixelFiles

} // namespace codec
} // namespace zembrix
