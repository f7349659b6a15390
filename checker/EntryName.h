// How the checker reads an archive entry's name, stated once for every path that splits one:
// "/" and "\" both separate its components, as the game reads them, and the first component is
// its top-level name. The official archives are the one exception (OfficialTopLevelName). The
// several ways of finding a separator below are this one rule written for speed: each name is
// looked at once an entry, over millions of entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline bool IsEntrySeparator(char c) { return c == '/' || c == '\\'; }

// Where a separator first stands from from on, or name's size; one pass, where find_first_of
// searches the set per byte.
inline size_t NextSeparator(std::string_view name, size_t from) {
    size_t at = from;
    while (at < name.size() && !IsEntrySeparator(name[at])) ++at;
    return at;
}

// Where a separator first stands; npos for none.
inline size_t FirstSeparator(std::string_view name) {
    const size_t at = NextSeparator(name, 0);
    return at < name.size() ? at : std::string_view::npos;
}

// name up to its first separator: the top-level name it lies under, or its whole self.
inline std::string_view TopLevelName(std::string_view name) {
    return name.substr(0, FirstSeparator(name));
}

// Where name's last component begins: after its last separator, or 0.
inline size_t LastComponentStart(std::string_view name) {
    size_t start = name.size();
    while (start > 0 && !IsEntrySeparator(name[start - 1])) --start;
    return start;
}

// The top-level name an entry of an official archive reserves: up to its first "/". The game's
// own archives are read as their packer writes them, "\" an ordinary character of a name.
inline std::string_view OfficialTopLevelName(std::string_view entry) {
    return entry.substr(0, entry.find('/'));
}

// Whether bytes hold a separator; a word at a time, as the last component of a name, looked at
// once an entry, is mostly longer than a few bytes.
inline bool HasSeparator(std::string_view bytes) {
    const char* at = bytes.data();
    const size_t size = bytes.size();
    if (size < 8) {
        for (size_t i = 0; i < size; ++i) {
            if (IsEntrySeparator(at[i])) return true;
        }
        return false;
    }
    constexpr uint64_t Ones = 0x0101010101010101u;
    constexpr uint64_t Highs = 0x8080808080808080u;
    const auto holds = [](uint64_t word) {
        const uint64_t slash = word ^ (Ones * '/');
        const uint64_t backslash = word ^ (Ones * '\\');
        return (((slash - Ones) & ~slash) | ((backslash - Ones) & ~backslash)) & Highs;
    };
    uint64_t word;
    for (size_t i = 0; i + 8 < size; i += 8) {
        std::memcpy(&word, at + i, 8);
        if (holds(word) != 0) return true;
    }
    std::memcpy(&word, at + size - 8, 8);
    return holds(word) != 0;
}

// A control character or a space, which the game trims from a component's ends.
inline bool IsBlankInName(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Whether the component [begin, end) of an entry name, not empty, is "." or "..", or has blanks
// at its ends.
inline bool IsOddComponent(const char* begin, const char* end) {
    if (IsBlankInName(*begin) || IsBlankInName(end[-1])) return true;
    return begin[0] == '.' && (end - begin == 1 || (end - begin == 2 && begin[1] == '.'));
}

// Whether the game may read entry as another path than its components say: an empty first
// component (a leading separator), a "." or ".." component, or a component with blanks at its
// ends. The separator that ends a folder entry leaves no component after it.
inline bool IsOddEntryNameByComponents(std::string_view entry) {
    if (entry.empty()) return true;
    const char* name = entry.data();
    size_t start = 0;
    for (;;) {
        const size_t end = NextSeparator(entry, start);
        if (end == start) {
            if (start == 0) return true;
        } else if (IsOddComponent(name + start, name + end)) {
            return true;
        }
        if (end >= entry.size()) return false;
        start = end + 1;
    }
}

// Where an entry name's first separator stands (npos for none), and whether the game may read
// it as another path (IsOddEntryNameByComponents).
struct TEntryShape {
    size_t FirstSeparator = std::string_view::npos;
    bool Odd = false;
};

// One look at each component: names with "/" alone, nearly all of them, are searched with
// memchr, which a short name costs a few instructions.
inline TEntryShape ShapeOf(std::string_view entry) {
    const size_t size = entry.size();
    if (size == 0) return {std::string_view::npos, true};
    const char* name = entry.data();
    if (std::memchr(name, '\\', size) != nullptr)
        return {FirstSeparator(entry), IsOddEntryNameByComponents(entry)};
    TEntryShape shape;
    size_t start = 0;
    for (;;) {
        const auto* separator =
            static_cast<const char*>(std::memchr(name + start, '/', size - start));
        const size_t end = separator != nullptr ? static_cast<size_t>(separator - name) : size;
        if (start == 0 && separator != nullptr) shape.FirstSeparator = end;
        if (end == start ? start == 0 : IsOddComponent(name + start, name + end)) {
            shape.Odd = true;
            return shape;
        }
        if (separator == nullptr) return shape;
        start = end + 1;
    }
}
