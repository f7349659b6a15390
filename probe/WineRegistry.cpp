#include "probe/WineRegistry.h"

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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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

// An escaped text from at up to the unescaped terminator, which is consumed. Escapes are "\"
// before any character, C's letters, octal up to three digits and "\x" with up to four hex
// digits, each a UTF-16 unit. Nothing when the terminator never comes.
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
        const char e = text[at++];
        switch (e) {
            case 'a':
                units.push_back(7);
                break;
            case 'b':
                units.push_back(8);
                break;
            case 't':
                units.push_back(9);
                break;
            case 'n':
                units.push_back(10);
                break;
            case 'v':
                units.push_back(11);
                break;
            case 'f':
                units.push_back(12);
                break;
            case 'r':
                units.push_back(13);
                break;
            case 'e':
                units.push_back(27);
                break;
            case 'x': {
                uint32_t code = 0;
                int digits = 0;
                while (digits < 4 && at < text.size() && HexDigit(text[at]) >= 0) {
                    code = code * 16 + static_cast<uint32_t>(HexDigit(text[at++]));
                    ++digits;
                }
                if (digits == 0) {
                    units.push_back('x');
                } else {
                    units.push_back(static_cast<uint16_t>(code));
                }
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    uint32_t code = static_cast<uint32_t>(e - '0');
                    for (int digits = 1;
                         digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
                         ++digits) {
                        code = code * 8 + static_cast<uint32_t>(text[at++] - '0');
                    }
                    units.push_back(static_cast<uint16_t>(code));
                } else {
                    --at;
                    TakeRawCharacter(text, at, units);
                }
        }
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
        if (at + 1 >= text.size() || HexDigit(text[at]) < 0 || HexDigit(text[at + 1]) < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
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
    for (++pos; pos < text.size() && HexDigit(text[pos]) >= 0 && digits < 8; ++pos, ++digits) {
        value = value * 16 + static_cast<uint64_t>(HexDigit(text[pos]));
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
            if (HexDigit(text[i]) < 0) return std::nullopt;
            number = number * 16 + static_cast<uint32_t>(HexDigit(text[i]));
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

// The key at path, made with every key on its way; null for a path deeper than Windows allows,
// which also keeps the tree's recursive release shallow.
TRegKey* MakeKey(TRegKey& root, std::string_view path) {
    TRegKey* key = &root;
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            if (++depth > MaxDepth) return nullptr;
            auto& slot = key->Subkeys[FoldName(part)];
            if (!slot) slot = std::make_unique<TRegKey>();
            key = slot.get();
        }
        start = end + 1;
    }
    return key;
}

std::string_view NextLine(std::string_view text, size_t& at) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void ParseValueLine(std::string_view firstLine, std::string_view text, size_t& at, TRegKey& key) {
    std::string line(firstLine);
    // Long hex data goes on over lines that end in "\".
    while (!line.empty() && line.back() == '\\' && at < text.size() &&
           line.find("=hex") != std::string::npos) {
        line.pop_back();
        std::string_view next = NextLine(text, at);
        while (!next.empty() && (next.front() == ' ' || next.front() == '\t')) {
            next.remove_prefix(1);
        }
        line += next;
    }
    size_t pos = 0;
    std::string name;
    if (line[0] == '@') {
        pos = 1;
    } else {
        pos = 1;
        auto parsed = TakeEscaped(line, pos, '"');
        if (!parsed) return;
        name = std::move(*parsed);
    }
    if (pos >= line.size() || line[pos] != '=') return;
    auto value = TakeData(std::string_view(line).substr(pos + 1));
    if (!value) return;
    key.Values[FoldName(name)] = std::move(*value);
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

class TWalker {
  public:
    explicit TWalker(const TPrefixRegistry& registry) : FRegistry(registry) {}

    // The key at path under start of hive; redirected into Wow6432Node keys when asked.
    const TRegKey* Walk(const TRegHive& hive, const TRegKey* start, std::string_view path,
                        bool redirect) {
        const TRegKey* key = Follow(start);
        for (std::string_view part : SplitPath(path)) {
            if (key == nullptr) return nullptr;
            if (redirect && hive.Win64 && !SameName(part, "Wow6432Node")) {
                if (const TRegKey* wow = key->Subkey("Wow6432Node")) key = Follow(wow);
                if (key == nullptr) return nullptr;
            }
            key = Follow(key->Subkey(part));
        }
        return key;
    }

  private:
    // The key a link leads to, read as written: no redirection inside a link's target.
    const TRegKey* Follow(const TRegKey* key) {
        while (key != nullptr && !key->LinkTarget.empty()) {
            if (++FLinks > MaxLinks) return nullptr;
            std::vector<std::string_view> parts = SplitPath(key->LinkTarget);
            if (parts.size() < 2 || !SameName(parts[0], "Registry")) return nullptr;
            const TRegHive* hive = nullptr;
            size_t skip = 2;
            if (SameName(parts[1], "Machine")) {
                hive = &FRegistry.System;
            } else if (SameName(parts[1], "User") && FRegistry.User && parts.size() >= 3) {
                hive = &*FRegistry.User;
                skip = 3;  // the user's SID
            }
            if (hive == nullptr) return nullptr;
            const TRegKey* target = &hive->Root;
            for (size_t i = skip; i < parts.size() && target != nullptr; ++i) {
                target = target->Subkey(parts[i]);
            }
            key = target;
        }
        return key;
    }

    const TPrefixRegistry& FRegistry;
    int FLinks = 0;
};

}  // namespace

const TRegKey* TRegKey::Subkey(std::string_view name) const {
    const auto found = Subkeys.find(FoldName(name));
    return found == Subkeys.end() ? nullptr : found->second.get();
}

std::optional<TRegHive> ParseRegFile(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.substr(0, Header.size()) != Header) return std::nullopt;
    TRegHive hive;
    TRegKey* key = nullptr;
    bool isLink = false;
    size_t at = 0;
    NextLine(text, at);
    while (at < text.size()) {
        const std::string_view line = NextLine(text, at);
        if (line.empty()) continue;
        if (line[0] == '[') {
            size_t pos = 1;
            auto path = TakeEscaped(line, pos, ']');
            key = path ? MakeKey(hive.Root, *path) : nullptr;
            isLink = false;
        } else if (line == "#arch=win64") {
            hive.Win64 = true;
        } else if (line == "#arch=win32") {
            hive.Win64 = false;
        } else if (line == "#link") {
            isLink = true;
        } else if ((line[0] == '@' || line[0] == '"') && key != nullptr) {
            ParseValueLine(line, text, at, *key);
            if (isLink) {
                const auto target = key->Values.find("symboliclinkvalue");
                if (target != key->Values.end() && target->second.Type == RegLink) {
                    key->LinkTarget = target->second.Data;
                }
            }
        }
    }
    return hive;
}

TResult<TRegistryValue> ReadPrefixValue(const TPrefixRegistry& registry, TRegistryRoot root,
                                        std::string_view key, std::string_view name) {
    TWalker walker(registry);
    const TRegKey* found = nullptr;
    if (root == rrLocalMachine) {
        found = walker.Walk(registry.System, &registry.System.Root, key, true);
    } else {
        // A user's own class keys hide the machine's.
        if (registry.User) {
            const TRegKey* classes =
                walker.Walk(*registry.User, &registry.User->Root, "Software\\Classes", false);
            if (classes != nullptr) found = walker.Walk(*registry.User, classes, key, true);
        }
        if (found == nullptr) {
            const TRegKey* classes =
                walker.Walk(registry.System, &registry.System.Root, "Software\\Classes", false);
            if (classes != nullptr) found = walker.Walk(registry.System, classes, key, true);
        }
    }
    if (found == nullptr) return TStatus(errFileNotFound);
    const auto value = found->Values.find(FoldName(name));
    if (value == found->Values.end()) return TStatus(errFileNotFound);
    return value->second;
}
