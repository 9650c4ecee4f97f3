// Fetchers while memory runs out: a page whose reading throws is told as failed and left behind,
// so that a fetcher that keeps failing still reaches its end rather than reading one page again for
// ever. Its own program, since it replaces the global allocation functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "HostileInputs.h"
#include "TempDir.h"
#include "ZembrixUtility.h"

namespace {

// While set, every allocation of this thread fails.
thread_local bool failing = false;

void* Allocate(std::size_t size) {
    if (failing) throw std::bad_alloc();
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// Allocated and freed through malloc and free alike, so that a sanitiser pairs them.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

using zembrix::utility::CDirectoryFetcher;
using zembrix::utility::CFileFetcher;

struct Case {
    const char* name;
    int files;  // in a folder read by a directory fetcher; 0 for one file through a file fetcher
    int pages;  // of each file, a TIFF
};

TEST(FailingAllocations, AFetcherGoesPastEveryPageItCannotRead) {
    const Case cases[] = {
        {"a file fetcher, one page", 0, 1},
        {"a file fetcher, many pages", 0, 12},
        {"a directory fetcher, one file of many pages", 1, 12},
        {"a directory fetcher, many files of one page", 6, 1},
        {"a directory fetcher, many files of many pages", 3, 5},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const Bytes tiff = SmallGrayPages(dir, c.pages, 16);
        for (int file = 0; file < c.files; ++file) dir.Write("page" + std::to_string(file) + ".tif", tiff);
        CFileFetcher file;
        CDirectoryFetcher folder;
        if (c.files == 0) {
            ASSERT_EQ(file.SetFile(tiff.data(), static_cast<int>(tiff.size())), EC_OK) << c.name;
        } else {
            ASSERT_EQ(folder.SetDirectory(dir.path.c_str(), "*.tif"), EC_OK) << c.name;
        }
        // The first page is read while memory lasts, which opens its file; then each call goes one
        // page on at least, whether it answers or throws.
        const int calls = (c.files == 0 ? 1 : c.files) * c.pages + 1;
        int images = 0;
        for (int call = 0; call < calls; ++call) {
            zembrix::basic_structures::CImageData* image = nullptr;
            failing = call > 0;
            try {
                image = c.files == 0 ? file.GetImage() : folder.FetchImage();
            } catch (const std::bad_alloc&) {
                image = nullptr;
            }
            failing = false;
            images += image != nullptr ? 1 : 0;
            delete image;
        }
        EXPECT_EQ(images, 1) << c.name;
        EXPECT_FALSE(c.files == 0 ? file.HasNextImageToFetch() : folder.HasNextImageToFetch())
            << c.name << ": pages are left after " << calls << " calls";
    }
}

} // namespace
