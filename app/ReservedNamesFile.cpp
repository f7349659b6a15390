#include "app/ReservedNamesFile.h"

#include <cstdint>
#include <string_view>

#include "platform/RuntimeErrors.h"

namespace {

// Far beyond the names of any installation; a larger file is no names file.
constexpr int64_t LargestNamesFile = 64 * 1024 * 1024;

}  // namespace

std::string ReservedNamesText(const std::vector<std::string>& comments,
                              const TReservedNameSet& set) {
    std::string text;
    for (const std::string& comment : comments) text += "# " + comment + "\n";
    for (const std::string& name : set.Names()) text += name + "\n";
    return text;
}

std::string ReadReservedNames(TPlatform& platform, const std::string& path, TReservedNameSet& set) {
    std::string bytes;
    try {
        const std::unique_ptr<TReadFile> file = platform.OpenRead(path, TShareMode::shDenyNone);
        const int64_t size = file->Size();
        if (size > LargestNamesFile) return "not a text file of names (too large)";
        bytes.resize(static_cast<size_t>(size));
        bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
    } catch (const EFOpenError& error) {
        return error.SystemText();
    } catch (const EStreamError& error) {
        return error.what();
    }
    if (bytes.find('\0') != std::string::npos) return "not a text file of names";
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
        if (blank || line.front() == '#') continue;
        set.Add(line);
    }
    return "";
}
