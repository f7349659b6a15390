#include "writer/SetAsideJournal.h"

#include <set>
#include <utility>

#include "game/InstallationLayout.h"

namespace {

constexpr std::string_view MoveRecord = "move\t";
constexpr std::string_view EndRecord = "end\t";
constexpr std::string_view DoneRecord = "done\t";

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Paths of this system compare as its file system does: Windows ignores letter case.
bool SamePathText(std::string_view a, std::string_view b, TPlatform& platform) {
    return platform.IsWindows() ? platform.SameTextIgnoreCase(a, b) : a == b;
}

// The entry a path under base names: base, the delimiter, a scanned folder, the delimiter, a
// plain name. jfNone when it does.
TJournalFault EntryUnder(std::string_view path, const std::string& base, TPlatform& platform,
                         TJournalEntry& entry) {
    const std::string prefix = platform.IncludeTrailingDelimiter(base);
    if (path.size() <= prefix.size() ||
        !SamePathText(path.substr(0, prefix.size()), prefix, platform)) {
        return TJournalFault::jfOutsideFolders;
    }
    const std::string_view rest = path.substr(prefix.size());
    const size_t delimiter = rest.find(platform.PathDelimiter());
    if (delimiter == std::string_view::npos) return TJournalFault::jfOutsideFolders;
    entry.Folder = std::string(rest.substr(0, delimiter));
    entry.Name = std::string(rest.substr(delimiter + 1));
    if (ScannedFolderOf(entry.Folder, platform).empty()) return TJournalFault::jfOutsideFolders;
    if (!IsPlainFileName(entry.Name, platform)) return TJournalFault::jfNotPlainName;
    return TJournalFault::jfNone;
}

// A record of this format: "<folder>/<name>", escaped.
TJournalFault ParseEntry(std::string_view field, TPlatform& platform, TJournalEntry& entry) {
    const std::string path = UnescapeJournalField(field);
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return TJournalFault::jfOutsideFolders;
    entry.Folder = path.substr(0, slash);
    entry.Name = path.substr(slash + 1);
    if (ScannedFolderOf(entry.Folder, platform).empty()) return TJournalFault::jfOutsideFolders;
    if (!IsPlainFileName(entry.Name, platform)) return TJournalFault::jfNotPlainName;
    return TJournalFault::jfNone;
}

// A record of the earlier format: "<from>\t<to>", both full paths, the set's copy where this
// set would hold the file.
TJournalFault ParseEarlierEntry(std::string_view fields, const TJournalPlace& place,
                                TPlatform& platform, TJournalEntry& entry) {
    const size_t tab = fields.find('\t');
    if (tab == std::string_view::npos || fields.find('\t', tab + 1) != std::string_view::npos) {
        return TJournalFault::jfUnknownRecord;
    }
    const std::string from = UnescapeJournalField(fields.substr(0, tab));
    const std::string to = UnescapeJournalField(fields.substr(tab + 1));
    TJournalEntry inSet;
    if (const TJournalFault fault = EntryUnder(from, place.Root, platform, entry);
        fault != TJournalFault::jfNone) {
        return fault;
    }
    if (const TJournalFault fault = EntryUnder(to, place.Set, platform, inSet);
        fault != TJournalFault::jfNone) {
        return fault;
    }
    if (inSet.Folder != entry.Folder || inSet.Name != entry.Name) {
        return TJournalFault::jfOutsideFolders;
    }
    return TJournalFault::jfNone;
}

TJournalReading Refused(size_t line, TJournalFault fault) {
    TJournalReading reading;
    reading.Verdict = TJournalVerdict::jvRefused;
    reading.Line = line;
    reading.Fault = fault;
    return reading;
}

// Splits text into its lines; false when the last one has no break, cut short by a crash.
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return start == text.size();
}

bool IsCount(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool IsPlainFileName(std::string_view name, TPlatform& platform) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return !platform.IsWindows() || name.find(':') == std::string_view::npos;
}

std::string_view ScannedFolderOf(std::string_view folder, TPlatform& platform) {
    for (std::string_view scanned : ScannedFolders) {
        if (platform.SameTextIgnoreCase(folder, scanned)) return scanned;
    }
    return {};
}

std::string JournalRecords(const std::vector<TJournalEntry>& entries) {
    std::string text(JournalHeader);
    text += '\n';
    for (const TJournalEntry& entry : entries) {
        text += MoveRecord;
        text += EscapeJournalField(entry.Folder + "/" + entry.Name);
        text += '\n';
    }
    return text;
}

std::string JournalEnd(size_t count) {
    return std::string(EndRecord) + std::to_string(count) + "\n";
}

TJournalReading ReadJournalText(std::string_view text, const TJournalPlace& place,
                                TPlatform& platform) {
    std::vector<std::string_view> lines;
    const bool whole = SplitLines(text, lines);
    const bool earlier = lines.empty()
                             ? StartsWith(text, MoveRecord) || StartsWith(text, DoneRecord)
                             : lines[0] != JournalHeader;
    TJournalReading reading;
    // This format writes every record in one go: a cut means a torn write. The earlier one
    // flushed a line before each move, so its cut last line is a move never made.
    if (!earlier && !whole) return reading;
    if (earlier && !lines.empty() && !StartsWith(lines[0], MoveRecord) &&
        !StartsWith(lines[0], DoneRecord)) {
        return Refused(1, TJournalFault::jfUnknownRecord);
    }
    std::set<std::pair<std::string, std::string>> seen;
    for (size_t i = earlier ? 0 : 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        TJournalEntry entry;
        TJournalFault fault = TJournalFault::jfNone;
        if (!earlier && StartsWith(line, EndRecord) && IsCount(line.substr(EndRecord.size()))) {
            reading.Ended = true;
            continue;
        }
        if (StartsWith(line, MoveRecord)) {
            fault = earlier
                        ? ParseEarlierEntry(line.substr(MoveRecord.size()), place, platform, entry)
                        : ParseEntry(line.substr(MoveRecord.size()), platform, entry);
        } else if (earlier && StartsWith(line, DoneRecord)) {
            fault = ParseEarlierEntry(line.substr(DoneRecord.size()), place, platform, entry);
            if (fault == TJournalFault::jfNone) continue;
        } else {
            fault = TJournalFault::jfUnknownRecord;
        }
        if (fault != TJournalFault::jfNone) return Refused(i + 1, fault);
        if (seen.insert({entry.Folder, entry.Name}).second) {
            reading.Entries.push_back(std::move(entry));
        }
    }
    if (!reading.Entries.empty()) reading.Verdict = TJournalVerdict::jvUsable;
    return reading;
}

std::string EscapeJournalField(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            escaped += '%';
            escaped += Hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            escaped += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeJournalField(std::string_view text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 &&
            digit(text[i + 2]) >= 0) {
            plain += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}
