#include "probe/WineRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/Utf16.h"
#include "platform/Utf8.h"

namespace {

constexpr std::string_view Header = "WINE REGISTRY Version 2";
constexpr uint32_t RegBinary = 3;
constexpr uint32_t RegDword = 4;
constexpr uint32_t RegLink = 6;
constexpr uint32_t RegExpandSz = 2;
// A chain of links longer than this is a loop.
constexpr int MaxLinks = 16;
constexpr int MaxDepth = 512;

// Registry key and value names ignore the case of ASCII letters.
std::string FoldName(std::string_view name) { return LowerAscii(std::string(name)); }

bool SameName(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(const std::vector<uint16_t>& units) {
    return ShownUtf8(Utf8FromUtf16(std::u16string(units.begin(), units.end())));
}

std::string Utf16LeBytesToUtf8(std::string_view bytes) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return Utf16ToUtf8(units);
}

// One UTF-8 character of raw text at at as UTF-16 units; a byte that starts none is U+FFFD.
void TakeRawCharacter(std::string_view text, size_t& at, std::vector<uint16_t>& units) {
    const TDecoded next = DecodeUtf8(text, at);
    const uint32_t code = next.Valid ? next.Value : 0xFFFD;
    if (code >= 0x10000) {
        units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
        units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<uint16_t>(code));
    }
}

// The unit C's escape letter e stands for (\a \b \t \n \v \f \r, and \e for ESC); -1 for
// another letter.
int LetterEscape(char e) {
    constexpr std::string_view Letters = "abtnvfre";
    constexpr int Units[] = {7, 8, 9, 10, 11, 12, 13, 27};
    const size_t found = Letters.find(e);
    return found == std::string_view::npos ? -1 : Units[found];
}

// The escape after "\" at text[at], at moved past it, as one UTF-16 unit: a letter of C's,
// octal up to three digits, "x" with up to four hex digits (a bare "x" is itself); any other
// character stands for itself.
void TakeEscape(std::string_view text, size_t& at, std::vector<uint16_t>& units) {
    const char e = text[at++];
    if (const int unit = LetterEscape(e); unit >= 0) {
        units.push_back(static_cast<uint16_t>(unit));
    } else if (e == 'x') {
        uint32_t code = 0;
        int digits = 0;
        while (digits < 4 && at < text.size() && HexDigitValue(text[at]) >= 0) {
            code = code * 16 + static_cast<uint32_t>(HexDigitValue(text[at++]));
            ++digits;
        }
        units.push_back(digits == 0 ? uint16_t{'x'} : static_cast<uint16_t>(code));
    } else if (e >= '0' && e <= '7') {
        uint32_t code = static_cast<uint32_t>(e - '0');
        for (int digits = 1; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
             ++digits) {
            code = code * 8 + static_cast<uint32_t>(text[at++] - '0');
        }
        units.push_back(static_cast<uint16_t>(code));
    } else {
        --at;
        TakeRawCharacter(text, at, units);
    }
}

// An escaped text from at up to the unescaped terminator, which is consumed (escapes as
// TakeEscape reads them). Nothing when the terminator never comes.
std::optional<std::string> TakeEscaped(std::string_view text, size_t& at, char terminator) {
    std::vector<uint16_t> units;
    while (at < text.size()) {
        const char c = text[at];
        if (c == terminator) {
            ++at;
            return Utf16ToUtf8(units);
        }
        if (c != '\\') {
            TakeRawCharacter(text, at, units);
            continue;
        }
        if (++at >= text.size()) return std::nullopt;
        TakeEscape(text, at, units);
    }
    return std::nullopt;
}

// "xx,yy,..." as bytes; nothing when anything else stands there.
std::optional<std::string> TakeHexBytes(std::string_view text) {
    std::string bytes;
    size_t at = 0;
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (at >= text.size()) return bytes;
        if (at + 1 >= text.size() || HexDigitValue(text[at]) < 0 ||
            HexDigitValue(text[at + 1]) < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1]));
        at += 2;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (at >= text.size()) return bytes;
        if (text[at] != ',') return std::nullopt;
        ++at;
    }
}

// "prefix(HEX):" at at, with the type it names.
bool TakeTypedPrefix(std::string_view text, size_t& at, std::string_view prefix, uint32_t& type) {
    if (text.substr(at, prefix.size()) != prefix) return false;
    size_t pos = at + prefix.size();
    if (pos < text.size() && text[pos] == ':') {
        at = pos + 1;
        return true;
    }
    if (pos >= text.size() || text[pos] != '(') return false;
    uint64_t value = 0;
    int digits = 0;
    for (++pos; pos < text.size() && HexDigitValue(text[pos]) >= 0 && digits < 8; ++pos, ++digits) {
        value = value * 16 + static_cast<uint64_t>(HexDigitValue(text[pos]));
    }
    if (digits == 0 || text.substr(pos, 2) != "):") return false;
    type = static_cast<uint32_t>(value);
    at = pos + 2;
    return true;
}

// The data after "=" of a value line.
std::optional<TRegistryValue> TakeData(std::string_view text) {
    TRegistryValue value;
    size_t at = 0;
    value.Type = RegSz;
    if (!text.empty() && text[0] == '"') {
        at = 1;
    } else if (TakeTypedPrefix(text, at, "str", value.Type)) {
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        ++at;
    } else if (text.substr(0, 6) == "dword:") {
        if (text.size() < 14) return std::nullopt;
        uint32_t number = 0;
        for (size_t i = 6; i < 14; ++i) {
            if (HexDigitValue(text[i]) < 0) return std::nullopt;
            number = number * 16 + static_cast<uint32_t>(HexDigitValue(text[i]));
        }
        value.Type = RegDword;
        for (int i = 0; i < 4; ++i) value.Data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return value;
    } else {
        value.Type = RegBinary;
        if (!TakeTypedPrefix(text, at, "hex", value.Type)) return std::nullopt;
        auto bytes = TakeHexBytes(text.substr(at));
        if (!bytes) return std::nullopt;
        const bool isText =
            value.Type == RegSz || value.Type == RegExpandSz || value.Type == RegLink;
        value.Data = isText ? Utf16LeBytesToUtf8(*bytes) : std::move(*bytes);
        return value;
    }
    auto data = TakeEscaped(text, at, '"');
    if (!data) return std::nullopt;
    value.Data = std::move(*data);
    return value;
}

std::string_view NextLine(std::string_view text, size_t& at) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// A value line with the lines it goes on over: long hex data goes on over lines that end in "\".
std::string JoinValueLine(std::string_view firstLine, std::string_view text, size_t& at) {
    std::string line(firstLine);
    while (!line.empty() && line.back() == '\\' && at < text.size() &&
           line.find("=hex") != std::string::npos) {
        line.pop_back();
        std::string_view next = NextLine(text, at);
        while (!next.empty() && (next.front() == ' ' || next.front() == '\t')) {
            next.remove_prefix(1);
        }
        line += next;
    }
    return line;
}

// The folded name and the value of a value line; nothing when it cannot be read.
std::optional<std::pair<std::string, TRegistryValue>> ParseValueLine(std::string_view firstLine,
                                                                     std::string_view text,
                                                                     size_t& at) {
    const std::string line = JoinValueLine(firstLine, text, at);
    size_t pos = 1;
    std::string name;
    if (line[0] != '@') {
        auto parsed = TakeEscaped(line, pos, '"');
        if (!parsed) return std::nullopt;
        name = std::move(*parsed);
    }
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    auto value = TakeData(std::string_view(line).substr(pos + 1));
    if (!value) return std::nullopt;
    return std::make_pair(FoldName(name), std::move(*value));
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The folded names of a key's path, at most limit of them.
std::vector<std::string> FoldedNames(std::string_view path, size_t limit) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size() && names.size() < limit) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) names.push_back(FoldName(path.substr(start, end - start)));
        start = end + 1;
    }
    return names;
}

// FNV-1a over the folded names, each closed by "\": a key's hash grows from its parent's.
constexpr uint64_t RootHash = 0xcbf29ce484222325u;

uint64_t HashName(uint64_t hash, std::string_view folded) {
    for (const char c : folded) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return (hash ^ '\\') * 0x100000001b3u;
}

bool ByPath(const TRegHive::TKeyMark& a, const TRegHive::TKeyMark& b) {
    return a.Path != b.Path ? a.Path < b.Path : a.Header < b.Header;
}

// A key of a hive by its folded names; the root has none. Whether the hive makes it is for
// whoever builds one to prove.
struct TKeyRef {
    const TRegHive* Hive = nullptr;
    std::vector<std::string> Names;
    uint64_t Hash = RootHash;
};

TKeyRef RootOf(const TRegHive& hive) { return TKeyRef{&hive, {}, RootHash}; }

// Whether mark, found by key's hash, is key's: the hash proves nothing on its own. A section's
// path must be the key's; a path that makes a key must begin with it.
bool IsMarkOf(const TKeyRef& key, const TRegHive::TKeyMark& mark, bool whole) {
    const std::string_view text = key.Hive->Text;
    size_t at = static_cast<size_t>(mark.Header);
    const std::string_view line = NextLine(text, at);
    size_t pos = 1;
    const auto path = TakeEscaped(line, pos, ']');
    return path && FoldedNames(*path, key.Names.size() + (whole ? 1 : 0)) == key.Names;
}

template <typename TVisit>
void ForEachMark(const TKeyRef& key, const std::vector<TRegHive::TKeyMark>& marks, bool whole,
                 TVisit&& visit) {
    const TRegHive::TKeyMark probe{key.Hash, 0};
    for (auto mark = std::lower_bound(marks.begin(), marks.end(), probe, ByPath);
         mark != marks.end() && mark->Path == key.Hash; ++mark) {
        if (IsMarkOf(key, *mark, whole) && !visit(*mark)) return;
    }
}

std::optional<TKeyRef> Subkey(const TKeyRef& key, std::string_view name) {
    TKeyRef child{key.Hive, key.Names, 0};
    child.Names.push_back(FoldName(name));
    child.Hash = HashName(key.Hash, child.Names.back());
    bool made = false;
    ForEachMark(child, key.Hive->Keys, false,
                [&](const TRegHive::TKeyMark&) { return !(made = true); });
    if (!made) return std::nullopt;
    return child;
}

// What a key's sections, replayed in file order, leave: the value asked for (the last line that
// sets it wins) and the target of a link key.
struct TKeyState {
    std::optional<TRegistryValue> Value;
    std::string LinkTarget;
};

TKeyState ReadKey(const TKeyRef& key, const std::string* foldedName) {
    TKeyState state;
    std::optional<TRegistryValue> linkValue;
    const std::string_view text = key.Hive->Text;
    ForEachMark(key, key.Hive->Sections, true, [&](const TRegHive::TKeyMark& section) {
        size_t at = static_cast<size_t>(section.Header);
        NextLine(text, at);
        bool isLink = false;
        while (at < text.size()) {
            const std::string_view line = NextLine(text, at);
            if (line.empty()) continue;
            if (line[0] == '[') break;
            if (line == "#link") {
                isLink = true;
            } else if (line[0] == '@' || line[0] == '"') {
                auto parsed = ParseValueLine(line, text, at);
                if (parsed) {
                    if (foldedName != nullptr && parsed->first == *foldedName) {
                        state.Value = parsed->second;
                    }
                    if (parsed->first == "symboliclinkvalue") linkValue = std::move(parsed->second);
                }
                if (isLink && linkValue && linkValue->Type == RegLink) {
                    state.LinkTarget = linkValue->Data;
                }
            }
        }
        return true;
    });
    return state;
}

class TWalker {
  public:
    explicit TWalker(const TPrefixRegistry& registry) : FRegistry(registry) {}

    // The key at path under start of hive; redirected into Wow6432Node keys when asked.
    std::optional<TKeyRef> Walk(const TRegHive& hive, std::optional<TKeyRef> start,
                                std::string_view path, bool redirect) {
        std::optional<TKeyRef> key = Follow(std::move(start));
        for (std::string_view part : SplitPath(path)) {
            if (!key) return std::nullopt;
            if (redirect && hive.Win64 && !SameName(part, "Wow6432Node")) {
                if (auto wow = Subkey(*key, "Wow6432Node")) key = Follow(std::move(wow));
                if (!key) return std::nullopt;
            }
            key = Follow(Subkey(*key, part));
        }
        return key;
    }

  private:
    // The key a link leads to, read as written: no redirection inside a link's target.
    std::optional<TKeyRef> Follow(std::optional<TKeyRef> key) {
        while (key) {
            const std::string target = ReadKey(*key, nullptr).LinkTarget;
            if (target.empty()) break;
            if (++FLinks > MaxLinks) return std::nullopt;
            std::vector<std::string_view> parts = SplitPath(target);
            if (parts.size() < 2 || !SameName(parts[0], "Registry")) return std::nullopt;
            const TRegHive* hive = nullptr;
            size_t skip = 2;
            if (SameName(parts[1], "Machine")) {
                hive = &FRegistry.System;
            } else if (SameName(parts[1], "User") && FRegistry.User && parts.size() >= 3) {
                hive = &*FRegistry.User;
                skip = 3;  // the user's SID
            }
            if (hive == nullptr) return std::nullopt;
            std::optional<TKeyRef> next = RootOf(*hive);
            for (size_t i = skip; i < parts.size() && next; ++i) next = Subkey(*next, parts[i]);
            key = std::move(next);
        }
        return key;
    }

    const TPrefixRegistry& FRegistry;
    int FLinks = 0;
};

}  // namespace

namespace {

// Lines from at that start with "[": room for a section on each, so that the list never grows
// twice over.
size_t CountSectionLines(std::string_view all, size_t at) {
    size_t headers = 0;
    for (size_t line = at; line < all.size();) {
        if (all[line] == '[') ++headers;
        const size_t end = all.find('\n', line);
        if (end == std::string_view::npos) break;
        line = end + 1;
    }
    return headers;
}

// Indexes the section whose header line starts at lineStart, and the keys on its way that the
// previous section's did not make; previous becomes its names. True when values follow that
// belong to it.
bool IndexSection(std::string_view line, size_t lineStart, std::vector<std::string>& previous,
                  TRegHive& hive) {
    size_t pos = 1;
    const auto path = TakeEscaped(line, pos, ']');
    if (!path) return false;
    // A path deeper than Windows allows makes the keys on its way and no more.
    std::vector<std::string> names = FoldedNames(*path, MaxDepth + 1);
    const bool tooDeep = names.size() > MaxDepth;
    if (tooDeep) names.pop_back();
    size_t same = 0;
    while (same < names.size() && same < previous.size() && names[same] == previous[same]) ++same;
    uint64_t hash = RootHash;
    for (size_t i = 0; i < names.size(); ++i) {
        hash = HashName(hash, names[i]);
        if (i >= same) hive.Keys.push_back({hash, lineStart});
    }
    if (!tooDeep) hive.Sections.push_back({hash, lineStart});
    previous = std::move(names);
    return !tooDeep;
}

}  // namespace

std::optional<TRegHive> ParseRegFile(std::string text) {
    TRegHive hive;
    hive.Text = std::move(text);
    const std::string_view all = hive.Text;
    size_t at = all.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    if (all.substr(at, Header.size()) != Header) return std::nullopt;
    hive.Sections.reserve(CountSectionLines(all, at));
    bool inKey = false;
    // The names of the last section's key: the keys on its way are listed already.
    std::vector<std::string> previous;
    NextLine(all, at);
    while (at < all.size()) {
        const size_t lineStart = at;
        const std::string_view line = NextLine(all, at);
        if (line.empty()) continue;
        if (line[0] == '[') {
            inKey = IndexSection(line, lineStart, previous, hive);
        } else if (line == "#arch=win64") {
            hive.Win64 = true;
        } else if (line == "#arch=win32") {
            hive.Win64 = false;
        } else if ((line[0] == '@' || line[0] == '"') && inKey && line.back() == '\\') {
            // Only the lines it goes on over matter here: they are no sections.
            JoinValueLine(line, all, at);
        }
    }
    // Sorted in place: a shrinking copy would cost more at its peak than the spare room.
    std::sort(hive.Sections.begin(), hive.Sections.end(), ByPath);
    std::sort(hive.Keys.begin(), hive.Keys.end(), ByPath);
    return hive;
}

TResult<TRegistryValue> ReadPrefixValue(const TPrefixRegistry& registry, TRegistryRoot root,
                                        std::string_view key, std::string_view name) {
    TWalker walker(registry);
    std::optional<TKeyRef> found;
    if (root == rrLocalMachine) {
        found = walker.Walk(registry.System, RootOf(registry.System), key, true);
    } else {
        // A user's own class keys hide the machine's.
        if (registry.User) {
            auto classes =
                walker.Walk(*registry.User, RootOf(*registry.User), "Software\\Classes", false);
            if (classes) found = walker.Walk(*registry.User, std::move(classes), key, true);
        }
        if (!found) {
            auto classes =
                walker.Walk(registry.System, RootOf(registry.System), "Software\\Classes", false);
            if (classes) found = walker.Walk(registry.System, std::move(classes), key, true);
        }
    }
    if (!found) return TStatus(errFileNotFound);
    const std::string folded = FoldName(name);
    TKeyState state = ReadKey(*found, &folded);
    if (!state.Value) return TStatus(errFileNotFound);
    return std::move(*state.Value);
}
