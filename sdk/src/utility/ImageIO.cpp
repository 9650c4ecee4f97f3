/*
 * Reads images from files, memory and Base64 text, and saves them back to each. Every public
 * method runs its body inside CodeOf, whose result is the method's code. Readers decode only the
 * first page through codec::Decode and hand out the image only when the code is EC_OK. Savers
 * check the image, encode it with encoding::Encode, and then write a regular file or copy the
 * bytes into a buffer from standin::AllocateCallerBytes. The save methods clear their
 * out-parameters before any check, so a failure leaves null and zero there.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Base64.h"
#include "CodeOf.h"
#include "FilePages.h"
#include "ImageDecoder.h"
#include "ImageEncoder.h"
#include "Pixels.h"
#include "ZembrixStandInProbe.h"
#include "ZembrixUtility.h"

namespace zembrix {
namespace utility {

namespace {

using basic_structures::CFileImageTag;
using basic_structures::CImageData;

// `errorCode` is optional; a null pointer just drops the code.
void SetCode(int* errorCode, int code) {
    if (errorCode != nullptr) *errorCode = code;
}

// The first page of an encoded image; `filePath`, when given, goes into its tag.
int DecodeFirstPage(const unsigned char* bytes, std::size_t length, const char* filePath,
                    std::unique_ptr<CImageData>& image) {
    // The callback keeps the page's code and, on success, takes ownership of its image. A page
    // error is returned even when the decode as a whole reports EC_OK.
    int pageCode = EC_OK;
    const codec::Outcome outcome = codec::Decode(bytes, length, false, [&](codec::Page page, int, int pageCount) {
        pageCode = page.code;
        if (page.code != EC_OK) return;
        if (filePath != nullptr) {
            const CFileImageTag tag(filePath, 0, pageCount);
            page.image->SetImageTag(&tag);
        }
        image = std::move(page.image);
    });
    if (outcome.code != EC_OK) return outcome.code;
    if (pageCode != EC_OK) return pageCode;
    // A decode that succeeds yet delivers no image counts as EC_IMAGE_READ_FAILED.
    return image != nullptr ? static_cast<int>(EC_OK) : static_cast<int>(EC_IMAGE_READ_FAILED);
}

// A reader's end: the code goes out, the image only with code 0.
CImageData* Answer(int code, std::unique_ptr<CImageData>& image, int* errorCode) {
    // release hands ownership to the caller only on EC_OK; otherwise the unique_ptr frees any
    // image when the caller's scope ends.
    SetCode(errorCode, code);
    return code == EC_OK ? image.release() : nullptr;
}

int EncodeChecked(const CImageData* image, ImageFileFormat format, std::vector<unsigned char>& bytes) {
    // A null image and an unreadable one get different codes; encoding::Encode requires a readable
    // image.
    if (image == nullptr) return EC_NULL_POINTER;
    if (!pixels::IsReadable(image)) return EC_PARAMETER_VALUE_INVALID;
    return encoding::Encode(*image, format, bytes);
}

bool EndsWith(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    if (text.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[text.size() - length + i];
        // Only the path is lowered, so `suffix` must be given in lowercase. Example: "scan.JPG"
        // matches ".jpg".
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != suffix[i]) return false;
    }
    return true;
}

// The format comes from the extension alone. On false, `format` is left unchanged.
bool FormatOfPath(const char* filePath, ImageFileFormat& format) {
    const std::string path(filePath);
    if (EndsWith(path, ".png")) {
        format = IFF_PNG;
    } else if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg")) {
        format = IFF_JPEG;
    } else if (EndsWith(path, ".bmp")) {
        format = IFF_BMP;
    } else if (EndsWith(path, ".tif") || EndsWith(path, ".tiff")) {
        format = IFF_TIFF;
    } else {
        return false;
    }
    return true;
}

// Writes the whole buffer to a regular file: a new one, or without overWrite never an existing
// one. A pipe or device is not opened for writing blocked, nor written.
int WriteFile(const char* filePath, const std::vector<unsigned char>& bytes, bool overWrite) {
    // O_NONBLOCK keeps a FIFO with no reader from blocking the open. Without overWrite, O_EXCL
    // makes the open fail on any existing path. O_TRUNC is left out, so nothing is truncated
    // before the regular-file check. The mode 0666 is reduced by the umask.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (overWrite ? 0 : O_EXCL);
    const int fd = open(filePath, flags, 0666);
    if (fd < 0) return EC_FILE_SAVE_FAILED;
    struct stat status {};
    // Truncation happens only once the path is known to be a regular file.
    bool written = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) == 0;
    std::size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried. A write of 0 bytes counts as failure, so the
        // loop cannot spin.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    // A failing close counts as a failed save, since a late write error can surface there.
    if (close(fd) != 0) written = false;
    return written ? EC_OK : EC_FILE_SAVE_FAILED;
}

} // namespace

CImageIO::CImageIO() = default;
CImageIO::~CImageIO() = default;

CImageData* CImageIO::ReadFromFile(const char* filePath, int* errorCode) const {
    std::unique_ptr<CImageData> image;
    const int code = CodeOf([&] {
        if (filePath == nullptr) return static_cast<int>(EC_NULL_POINTER);
        std::string content;
        // The whole file is read into `content` before decoding.
        const int read = pages::ReadFile(filePath, content);
        if (read != EC_OK) return read;
        return DecodeFirstPage(reinterpret_cast<const unsigned char*>(content.data()), content.size(), filePath,
                               image);
    });
    return Answer(code, image, errorCode);
}

CImageData* CImageIO::ReadFromMemory(const unsigned char* fileBytes, int fileSize, int* errorCode) const {
    std::unique_ptr<CImageData> image;
    const int code = CodeOf([&] {
        if (fileBytes == nullptr) return static_cast<int>(EC_NULL_POINTER);
        // A size of zero or below reaches the decoder as a length of 0.
        const std::size_t length = fileSize > 0 ? static_cast<std::size_t>(fileSize) : 0;
        return DecodeFirstPage(fileBytes, length, nullptr, image);
    });
    return Answer(code, image, errorCode);
}

CImageData* CImageIO::ReadFromBase64String(const char* base64String, int* errorCode) const {
    std::unique_ptr<CImageData> image;
    const int code = CodeOf([&] {
        if (base64String == nullptr) return static_cast<int>(EC_NULL_POINTER);
        std::vector<unsigned char> bytes;
        // The text must end in a NUL, since its length comes from strlen.
        if (!base64::Decode(base64String, std::strlen(base64String), bytes)) return static_cast<int>(EC_BASE64_INVALID);
        return DecodeFirstPage(bytes.data(), bytes.size(), nullptr, image);
    });
    return Answer(code, image, errorCode);
}

int CImageIO::SaveToFile(const CImageData* image, const char* filePath, bool overWrite) const {
    return CodeOf([&] {
        if (image == nullptr || filePath == nullptr) return static_cast<int>(EC_NULL_POINTER);
        // This value is only a placeholder until FormatOfPath sets the format from the path.
        ImageFileFormat format = IFF_PNG;
        if (!FormatOfPath(filePath, format)) return static_cast<int>(EC_FILE_TYPE_NOT_SUPPORTED);
        std::vector<unsigned char> bytes;
        const int encoded = EncodeChecked(image, format, bytes);
        if (encoded != EC_OK) return encoded;
        return WriteFile(filePath, bytes, overWrite);
    });
}

int CImageIO::SaveToMemory(const CImageData* image, ImageFileFormat format, unsigned char** fileBytes,
                           int* fileSize) const {
    // Cleared before any check, so even a null-pointer failure leaves null and 0 in whichever
    // pointers were given.
    if (fileBytes != nullptr) *fileBytes = nullptr;
    if (fileSize != nullptr) *fileSize = 0;
    return CodeOf([&] {
        if (fileBytes == nullptr || fileSize == nullptr) return static_cast<int>(EC_NULL_POINTER);
        std::vector<unsigned char> bytes;
        const int encoded = EncodeChecked(image, format, bytes);
        if (encoded != EC_OK) return encoded;
        // The length goes out as an int.
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return static_cast<int>(EC_NO_MEMORY);
        // The buffer comes from standin::AllocateCallerBytes, not from the vector, and is handed
        // to the caller once it is filled.
        auto* buffer = static_cast<unsigned char*>(standin::AllocateCallerBytes(bytes.size()));
        if (buffer == nullptr) return static_cast<int>(EC_NO_MEMORY);
        if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
        *fileBytes = buffer;
        *fileSize = static_cast<int>(bytes.size());
        return static_cast<int>(EC_OK);
    });
}

int CImageIO::SaveToBase64String(const CImageData* image, ImageFileFormat format, char** base64String) const {
    if (base64String != nullptr) *base64String = nullptr;
    return CodeOf([&] {
        if (base64String == nullptr) return static_cast<int>(EC_NULL_POINTER);
        std::vector<unsigned char> bytes;
        const int encoded = EncodeChecked(image, format, bytes);
        if (encoded != EC_OK) return encoded;
        // The text, with its NUL, stays within an int's worth of characters.
        const std::size_t length = base64::EncodedLength(bytes.size(), static_cast<std::size_t>(INT_MAX) - 1);
        if (length == 0 && !bytes.empty()) return static_cast<int>(EC_NO_MEMORY);
        // One extra byte holds the NUL terminator.
        auto* text = static_cast<char*>(standin::AllocateCallerBytes(length + 1));
        if (text == nullptr) return static_cast<int>(EC_NO_MEMORY);
        base64::Encode(bytes.data(), bytes.size(), text);
        *base64String = text;
        return static_cast<int>(EC_OK);
    });
}

} // namespace utility
} // namespace zembrix
