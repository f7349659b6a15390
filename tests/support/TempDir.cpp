#include "tests/support/TempDir.h"

#include <chrono>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 text, as the platform takes them; the file system library's narrow strings
// would be in the ANSI code page on Windows.
fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

TTempDir::TTempDir() {
    std::random_device random;
    const auto base = fs::temp_directory_path();
    for (;;) {
        const fs::path candidate = base / ("rot-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            FPath = Utf8(candidate);
            break;
        }
    }
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    fs::remove_all(Native(FPath), ignored);
}

std::string TTempDir::PathOf(const std::string& relative) const {
    return Utf8(Native(FPath) / Native(relative).make_preferred());
}

std::string TTempDir::WriteFile(const std::string& relative, const std::string& bytes) {
    const std::string path = PathOf(relative);
    const fs::path native = Native(path);
    fs::create_directories(native.parent_path());
    {
        std::ofstream out(native, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Back-date the file, so that a write in the same clock tick would still show.
    const auto time = fs::last_write_time(native) - std::chrono::hours(1);
    fs::last_write_time(native, time);
    FWritten[path] = {fs::file_size(native), time};
    return path;
}

std::string TTempDir::MakeFolder(const std::string& relative) {
    const std::string path = PathOf(relative);
    fs::create_directories(Native(path));
    return path;
}

void TTempDir::RemoveFile(const std::string& relative) {
    const std::string path = PathOf(relative);
    fs::remove(Native(path));
    FWritten.erase(path);
}

std::vector<std::string> TTempDir::ChangedFiles() const {
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : FWritten) {
        std::error_code sizeError, timeError;
        const auto size = fs::file_size(Native(path), sizeError);
        const auto time = fs::last_write_time(Native(path), timeError);
        if (sizeError || timeError || size != stamp.Size || time != stamp.Time) {
            changed.push_back(path);
        }
    }
    return changed;
}
