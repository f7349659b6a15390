#include "probe/FileLookup.h"

#include <exception>

#include "platform/RuntimeErrors.h"
#include "platform/SystemErrorTexts.h"
#include "probe/ProbeTexts.h"

std::vector<std::string> FolderNames(TPlatform& platform, const std::string& folder) {
    std::vector<std::string> names;
    const auto found = platform.FindFirst(platform.AppendName(folder, "*"));
    if (!found.IsOk()) return names;
    TFolderSearch& search = *found.Value();
    do {
        const std::string& name = search.Current().Name;
        if (!IsDotEntry(name)) names.push_back(name);
    } while (search.Next().IsOk());
    return names;
}

std::string ResolveIgnoringCase(TPlatform& platform, const std::string& folder,
                                std::string_view relative) {
    std::string path = folder;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view name = relative.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        path = platform.JoinPath(path, name);
        if (!platform.FileAttributes(path).IsOk()) return std::string();
    }
    return path;
}

std::optional<std::string> ReadWholeFile(TPlatform& platform, const std::string& path, size_t limit,
                                         std::string* failure, TLanguage language) {
    auto fail = [failure](std::string why) {
        if (failure != nullptr) *failure = std::move(why);
        return std::nullopt;
    };
    try {
        if (!platform.FileExists(path)) return fail(ProbeTexts::FileMissing.In(language));
        const auto file = platform.OpenRead(path, TShareMode::shDenyNone);
        const int64_t size = file->Size();
        if (size < 0 || static_cast<uint64_t>(size) > limit) {
            return fail(ProbeTexts::FileTooLarge.Filled(language, {std::to_string(size)}));
        }
        std::string content(static_cast<size_t>(size), '\0');
        content.resize(file->ReadAt(0, content.data(), content.size()));
        return content;
    } catch (const EFOpenError& error) {
        return fail(SystemErrorText(error, platform, language));
    } catch (const std::exception& error) {
        // Unreadable is the same as absent to a search; only the note tells them apart.
        return fail(error.what());
    }
}
