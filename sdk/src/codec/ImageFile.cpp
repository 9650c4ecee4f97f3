#include "ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zembrix {
namespace codec {

namespace {

FileRead Failure(int error) {
    // No file could have such a path: too long a name, a loop of links.
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP) return FileRead::kMissing;
    if (error == EACCES || error == EPERM) return FileRead::kDenied;
    return FileRead::kFailed;
}

} // namespace

FileRead ReadFile(const char* path, unsigned long long limit, std::string& content) {
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return Failure(errno);
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return Failure(errno);
    if (!S_ISREG(status.st_mode)) return FileRead::kNotRegular;
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > limit) return FileRead::kTooLarge;
    content.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t count = ::read(descriptor, &content[done], content.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Failure(errno);
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    // A file that shrank since it was measured is what is left of it; one that grew, what it was.
    content.resize(done);
    return FileRead::kRead;
}

} // namespace codec
} // namespace zembrix
