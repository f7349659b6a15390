#include "platform/Win32CommandLine.h"

namespace {

bool EndsWithAsciiIgnoreCase(const std::wstring& text, const std::wstring& ending) {
    if (text.size() < ending.size()) return false;
    const size_t start = text.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i) {
        wchar_t c = text[start + i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != ending[i]) return false;
    }
    return true;
}

}  // namespace

std::wstring QuotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

bool JoinCommandLine(const std::vector<std::wstring>& command, std::wstring& line) {
    if (command.empty() || command.front().find(L'"') != std::wstring::npos) return false;
    for (const std::wstring& argument : command) {
        // The system would end the line at the NUL.
        if (argument.find(L'\0') != std::wstring::npos) return false;
    }
    // Always quoted: the name is read up to the closing quote, blanks and all.
    line = L"\"" + command.front() + L"\"";
    for (size_t i = 1; i < command.size(); ++i) line += L" " + QuotedArgument(command[i]);
    return true;
}

bool IsBatchFileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Each piece between colons, so that a drive or a stream's name cannot hide the extension.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find(L':', start);
        if (end == std::wstring::npos) end = name.size();
        std::wstring piece = name.substr(start, end - start);
        while (!piece.empty() && (piece.back() == L'.' || piece.back() == L' ')) piece.pop_back();
        if (EndsWithAsciiIgnoreCase(piece, L".bat") || EndsWithAsciiIgnoreCase(piece, L".cmd")) {
            return true;
        }
        start = end + 1;
    }
    return false;
}
