#include "actions/ReservedNamesFile.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "actions/ModsTexts.h"
#include "platform/RuntimeErrors.h"
#include "platform/Utf8.h"

namespace {

// Far beyond the names of any installation; a larger file is no names file.
constexpr int64_t LargestNamesFile = 64 * 1024 * 1024;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// What the names file is written in: many names a write, and never the whole file held.
constexpr size_t NamesPieceSize = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// Whether line ends with a "\" that escapes nothing: an odd run of them.
bool EndsWithLoneBackslash(std::string_view line) {
    size_t run = 0;
    while (run < line.size() && line[line.size() - 1 - run] == '\\') ++run;
    return run % 2 == 1;
}

// Whether a first line is the format's own, naming a version later than this program reads.
// Only the first line can: a later comment may quote any folder's name.
bool IsLaterFormat(std::string_view line) {
    line.remove_prefix(1);
    line = Trimmed(line);
    if (line.substr(0, NamesFileFormat.size()) != NamesFileFormat) return false;
    const std::string version(line.substr(NamesFileFormat.size()));
    if (version.empty() || version.size() > 9 ||
        version.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    return std::strtol(version.c_str(), nullptr, 10) > NamesFileVersion;
}

}  // namespace

std::string NamesFileLine(std::string_view name) {
    std::string line = EscapeExactly(name);
    // Read back, a line's blanks at either end go, one trailing slash goes, "#" starts a comment.
    if (!line.empty() && (line.front() == '#' || line.front() == ' ')) {
        line.replace(0, 1, line.front() == '#' ? "\\x23" : "\\x20");
    }
    if (!line.empty() && (line.back() == ' ' || line.back() == '/')) {
        line.replace(line.size() - 1, 1, line.back() == ' ' ? "\\x20" : "\\x2f");
    }
    return line;
}

void WriteReservedNamesText(const std::vector<std::string>& comments, const TReservedNameSet& set,
                            const std::function<void(const std::string&)>& write) {
    std::string piece =
        "# " + std::string(NamesFileFormat) + std::to_string(NamesFileVersion) + "\n";
    for (const std::string& comment : comments) piece += "# " + NamesFileLine(comment) + "\n";
    set.ForEachName([&](const std::string& name) {
        piece += NamesFileLine(name);
        piece += '\n';
        if (piece.size() >= NamesPieceSize) {
            write(piece);
            piece.clear();
        }
    });
    if (!piece.empty()) write(piece);
}

std::string ReservedNamesText(const std::vector<std::string>& comments,
                              const TReservedNameSet& set) {
    std::string text;
    WriteReservedNamesText(comments, set, [&](const std::string& piece) { text += piece; });
    return text;
}

TNamesFileProblem ParseReservedNames(std::string_view text, TReservedNameSet& set) {
    if (text.find('\0') != std::string_view::npos) return nfNotText;
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    size_t names = 0;
    bool first = true;
    while (!text.empty()) {
        // A CRLF leaves an empty line between its two ends, passed over as any empty line.
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        const bool firstLine = std::exchange(first, false);
        if (line.front() == '#') {
            if (firstLine && IsLaterFormat(line)) return nfLaterFormat;
            continue;
        }
        if (line.back() == '/' || EndsWithLoneBackslash(line)) line.remove_suffix(1);
        const std::string name = UnescapeExactly(line);
        if (name.empty()) continue;
        set.Add(name);
        ++names;
    }
    return names == 0 ? nfNoName : nfRead;
}

std::string ReadReservedNames(TPlatform& platform, const std::string& path, TReservedNameSet& set,
                              TLanguage language) {
    // Opening a folder is refused in words that do not say why.
    const TResult<TFileAttributes> attributes = platform.FileAttributes(path);
    if (attributes.IsOk() && attributes->IsDirectory()) return ModsTexts::IsADirectory.In(language);
    std::string bytes;
    try {
        const std::unique_ptr<TReadFile> file = platform.OpenRead(path, TShareMode::shDenyNone);
        const int64_t size = file->Size();
        if (size > LargestNamesFile) return ModsTexts::NamesFileTooLarge.In(language);
        bytes.resize(static_cast<size_t>(size));
        bytes.resize(file->ReadAt(0, bytes.data(), bytes.size()));
    } catch (const EFOpenError& error) {
        return OpenErrorText(error, platform, language);
    } catch (const EStreamError& error) {
        return error.what();
    }
    switch (ParseReservedNames(bytes, set)) {
        case nfNotText:
            return ModsTexts::NamesFileNotText.In(language);
        case nfLaterFormat:
            return ModsTexts::NamesFileLaterFormat.In(language);
        case nfNoName:
            return ModsTexts::NamesFileNoName.In(language);
        case nfRead:
            break;
    }
    return "";
}
