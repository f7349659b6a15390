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
    const std::string prefix = platform.FolderPrefix(base);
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

// The line that starts at start, without its break; whole tells it had one.
std::string_view LineAt(std::string_view text, size_t start, bool& whole) {
    const size_t end = text.find('\n', start);
    whole = end != std::string_view::npos;
    return text.substr(start, whole ? end - start : std::string_view::npos);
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
    if (name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return false;
    return !platform.IsWindows() || name.find_first_of(":\\") == std::string_view::npos;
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

TJournalReading ReadJournalRecords(std::string_view text, const TJournalPlace& place,
                                   TPlatform& platform,
                                   const std::function<void(TJournalEntry&&)>& each) {
    bool whole = false;
    const std::string_view first = LineAt(text, 0, whole);
    const bool earlier = first != JournalHeader || !whole;
    const bool cut = !text.empty() && text.back() != '\n';
    TJournalReading reading;
    // This format writes every record in one go: a cut means a torn write. The earlier one
    // flushed a line before each move, so its cut last line is a move never made.
    if (!earlier && cut) return reading;
    if (earlier && !text.empty() && !StartsWith(text, MoveRecord) &&
        !StartsWith(text, DoneRecord)) {
        return text.find('\n') == std::string_view::npos && StartsWith(JournalHeader, text)
                   ? reading
                   : Refused(1, TJournalFault::jfUnknownRecord);
    }
    size_t count = 0;
    size_t number = 0;
    for (size_t start = earlier ? 0 : first.size() + 1; start < text.size();) {
        const std::string_view line = LineAt(text, start, whole);
        start += line.size() + 1;
        ++number;
        if (!whole) break;
        TJournalEntry entry;
        TJournalFault fault = TJournalFault::jfNone;
        if (!earlier && StartsWith(line, EndRecord) && IsCount(line.substr(EndRecord.size()))) {
            reading.Ended = true;
            continue;
        }
        const bool done = earlier && StartsWith(line, DoneRecord);
        if (StartsWith(line, MoveRecord) || done) {
            const std::string_view fields = line.substr(MoveRecord.size());
            fault = earlier ? ParseEarlierEntry(fields, place, platform, entry)
                            : ParseEntry(fields, platform, entry);
        } else {
            fault = TJournalFault::jfUnknownRecord;
        }
        // An earlier record is the word of another installation when its paths are not this
        // one's: no reason to stop, only to look at the set itself.
        if (earlier && fault != TJournalFault::jfNone && fault != TJournalFault::jfUnknownRecord) {
            if (reading.Fault == TJournalFault::jfNone) {
                reading.Fault = TJournalFault::jfElsewhere;
                reading.Line = number + (earlier ? 0 : 1);
            }
            continue;
        }
        if (fault != TJournalFault::jfNone) return Refused(number + (earlier ? 0 : 1), fault);
        if (done) continue;
        ++count;
        each(std::move(entry));
    }
    if (count > 0 && reading.Fault == TJournalFault::jfNone) {
        reading.Verdict = TJournalVerdict::jvUsable;
    }
    return reading;
}

TJournalReading ReadJournalText(std::string_view text, const TJournalPlace& place,
                                TPlatform& platform) {
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<TJournalEntry> entries;
    TJournalReading reading = ReadJournalRecords(text, place, platform, [&](TJournalEntry&& entry) {
        if (seen.insert({entry.Folder, entry.Name}).second) entries.push_back(std::move(entry));
    });
    if (reading.Verdict == TJournalVerdict::jvUsable) reading.Entries = std::move(entries);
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
