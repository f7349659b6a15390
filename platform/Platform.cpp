#include "platform/Platform.h"

#include <iterator>

#include "platform/LittleEndian.h"
#include "platform/RuntimeErrors.h"

TFixedFileInfo DecodeFixedFileInfo(const uint8_t* block) {
    TFixedFileInfo info;
    uint32_t* fields[] = {&info.Signature,     &info.StrucVersion,     &info.FileVersionMS,
                          &info.FileVersionLS, &info.ProductVersionMS, &info.ProductVersionLS,
                          &info.FileFlagsMask, &info.FileFlags,        &info.FileOS,
                          &info.FileType,      &info.FileSubtype,      &info.FileDateMS,
                          &info.FileDateLS};
    static_assert(sizeof fields / sizeof fields[0] * 4 == FixedFileInfoSize);
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = DecodeFixed32(block + 4 * i);
    return info;
}

void TPlatform::RaiseOpenError(const std::string& path, uint32_t code) {
    throw EFOpenError(ExpandFileName(path), SystemErrorMessage(code), code);
}

bool TPlatform::FileExists(const std::string& path) {
    const TResult<TFileAttributes> attributes = FileAttributes(path);
    return attributes.IsOk() && !attributes->IsDirectory();
}

bool TPlatform::DirectoryExists(const std::string& path) {
    const TResult<TFileAttributes> attributes = FileAttributes(path);
    return attributes.IsOk() && attributes->IsDirectory();
}

std::string TPlatform::ArchiveNameToUtf8(std::string_view name, bool madeOnMsDos) {
    if (madeOnMsDos && OemCodePage() != AnsiCodePage()) return OemToUtf8(name);
    return AnsiToUtf8(name);
}

bool TPlatform::StartsCharacter(std::string_view text, size_t index) {
    return index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

bool TPlatform::EndsTextIgnoreCase(std::string_view text, std::string_view suffix) {
    if (suffix.empty() || suffix.size() > text.size()) return false;
    const size_t tail = text.size() - suffix.size();
    if (!StartsCharacter(text, tail)) return false;
    return SameTextIgnoreCase(text.substr(tail), suffix);
}

std::string TPlatform::NormalFolder(const std::string& text) {
    const char delimiter = PathDelimiter();
    size_t end = text.size();
    while (end > 0 && text[end - 1] == delimiter) --end;
    if (end == text.size()) return text;
    if (end == 0) return std::string(1, delimiter);
    // "C:" alone is the drive's current folder, not its root.
    if (delimiter == '\\' && end == 2 && text[1] == ':') return text.substr(0, 3);
    return text.substr(0, end);
}

std::string TPlatform::FolderPrefix(const std::string& folder) {
    if (!folder.empty() && folder.back() == PathDelimiter()) return folder;
    return folder + PathDelimiter();
}

std::string TPlatform::AppendName(const std::string& folder, std::string_view name) {
    std::string path = FolderPrefix(folder);
    path += name;
    return path;
}

bool TPlatform::SamePathText(std::string_view a, std::string_view b) {
    return IsWindows() ? SameTextIgnoreCase(a, b) : a == b;
}

TLanguage TPlatform::UserLanguage() {
    // The first of these that is set decides, as for every program's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = EnvironmentVariable(name);
        if (!locale.empty()) return LanguageOfLocale(locale);
    }
    return LanguageOfLocale("");
}
