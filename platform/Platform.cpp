#include "platform/Platform.h"

#include "platform/RuntimeErrors.h"

void TPlatform::RaiseOpenError(const std::string& path, uint32_t code) {
    throw EFOpenError(ExpandFileName(path), SystemErrorMessage(code));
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

std::string TPlatform::IncludeTrailingDelimiter(const std::string& path) {
    if (!path.empty() && path.back() == PathDelimiter()) return path;
    return path + PathDelimiter();
}

std::string TPlatform::ExcludeTrailingDelimiter(const std::string& path) {
    if (!path.empty() && path.back() == PathDelimiter()) return path.substr(0, path.size() - 1);
    return path;
}
