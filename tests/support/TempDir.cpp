#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

TTempDir::TTempDir() {
    std::random_device random;
    const auto base = fs::temp_directory_path();
    for (;;) {
        const fs::path candidate = base / ("rot-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            FPath = candidate.string();
            break;
        }
    }
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
}

std::string TTempDir::PathOf(const std::string& relative) const {
    return (fs::path(FPath) / fs::path(relative).make_preferred()).string();
}

std::string TTempDir::WriteFile(const std::string& relative, const std::string& bytes) {
    const std::string path = PathOf(relative);
    fs::create_directories(fs::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Back-date the file, so that a write in the same clock tick would still show.
    const auto time = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, time);
    FWritten[path] = {fs::file_size(path), time};
    return path;
}

std::string TTempDir::MakeFolder(const std::string& relative) {
    const std::string path = PathOf(relative);
    fs::create_directories(path);
    return path;
}

void TTempDir::RemoveFile(const std::string& relative) {
    const std::string path = PathOf(relative);
    fs::remove(path);
    FWritten.erase(path);
}

void TTempDir::ExpectFilesUnchanged() const {
    for (const auto& [path, stamp] : FWritten) {
        std::error_code error;
        EXPECT_EQ(fs::file_size(path, error), stamp.Size) << path;
        EXPECT_TRUE(fs::last_write_time(path, error) == stamp.Time) << path;
    }
}
