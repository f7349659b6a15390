#include "probe/FileLookup.h"

#include <algorithm>
#include <exception>

std::vector<std::string> FolderNames(TPlatform& platform, const std::string& folder) {
    std::vector<std::string> names;
    uint32_t error = 0;
    auto search = platform.FindFirst(platform.IncludeTrailingDelimiter(folder) + "*", error);
    if (search == nullptr) return names;
    do {
        const std::string& name = search->Current().Name;
        if (name != "." && name != "..") names.push_back(name);
    } while (search->Next(error));
    std::sort(names.begin(), names.end());
    return names;
}

std::string ResolveIgnoringCase(TPlatform& platform, const std::string& folder,
                                std::string_view relative) {
    std::string path = folder;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string name(relative.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        const std::string parent = platform.IncludeTrailingDelimiter(path);
        if (platform.FileAttributes(parent + name).Valid) {
            path = parent + name;
            continue;
        }
        std::string match;
        for (const std::string& entry : FolderNames(platform, path)) {
            if (platform.SameTextIgnoreCase(entry, name)) {
                match = entry;
                break;
            }
        }
        if (match.empty()) return std::string();
        path = parent + match;
    }
    return path;
}

std::optional<std::string> ReadWholeFile(TPlatform& platform, const std::string& path,
                                         size_t limit) {
    try {
        if (!platform.FileAttributes(path).IsFile()) return std::nullopt;
        const auto file = platform.OpenRead(path, TShareMode::shDenyNone);
        const int64_t size = file->Size();
        if (size < 0 || static_cast<uint64_t>(size) > limit) return std::nullopt;
        std::string content(static_cast<size_t>(size), '\0');
        content.resize(file->ReadAt(0, content.data(), content.size()));
        return content;
    } catch (const std::exception&) {
        // Unreadable is the same as absent to a search.
        return std::nullopt;
    }
}
