// The names of the files a list gives, for --mods: one a line, or separated by NUL bytes (as
// find -print0 writes them, for names that hold a line break). Pure computation on bytes that
// come in any pieces; holds no more than the longest name allowed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct TListedName {
    // The name; cut to the longest allowed when it is too long.
    std::string Name;
    enum TProblem {
        lpNone,
        lpTooLong,   // longer than the longest path the system takes
        lpHoldsNul,  // a NUL byte inside a line
    } Problem = lpNone;
};

class TFileListSplitter {
  public:
    using TTake = std::function<void(const TListedName&)>;

    // Names end at "\n" (a "\r" before it dropped), or at NUL when nulSeparated; empty names are
    // passed over. A name of more than longest bytes is refused as too long.
    TFileListSplitter(bool nulSeparated, size_t longest) : FNul(nulSeparated), FLongest(longest) {}

    // Hands take each name that bytes complete, in order.
    void Feed(std::string_view bytes, const TTake& take);
    // Hands take the last name when the list does not end with a separator.
    void Finish(const TTake& take);

  private:
    void End(const TTake& take);

    bool FNul;
    size_t FLongest;
    TListedName FCurrent;
    // The bytes the current name had in all, held or not.
    size_t FLength = 0;
};
