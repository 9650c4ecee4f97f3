// A directory of files written at test time, removed with everything in it at the end of its scope.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "standin-XXXXXX";
        path = mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
    }
    // A directory made by another process, which removes it.
    explicit TempDir(std::string made) : path(std::move(made)), owned(false) {}
    ~TempDir() {
        if (owned) std::system(("rm -rf '" + path + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::string file = File(name);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // A file of `size` bytes that takes no disk space.
    std::string Sparse(const std::string& name, off_t size) const {
        const std::string file = File(name);
        const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(descriptor, 0);
        EXPECT_EQ(::ftruncate(descriptor, size), 0);
        ::close(descriptor);
        return file;
    }

    std::string Fifo(const std::string& name) const {
        const std::string file = File(name);
        EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
        return file;
    }

    std::string path;

private:
    bool owned = true;
};
