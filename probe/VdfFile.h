// Steam's text key-value files (libraryfolders.vdf) read from their text. Pure: no file is
// opened here, and any bytes give a result or nothing, never a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a key-value file: a key with either a text or a block of entries.
struct TVdfEntry {
    std::string Key;
    bool IsBlock = false;
    std::string Text;
    std::vector<TVdfEntry> Entries;
};

// The entries at the top of text, in file order; nothing when a quote or a block is left open,
// a block closes that never opened, a key has no value or blocks nest deeper than 64.
// "//" starts a comment; "[$...]" conditions after a value are passed over.
std::optional<std::vector<TVdfEntry>> ParseVdf(std::string_view text);

// The library folders listed in the text of libraryfolders.vdf, in file order: the "path" of
// each numbered block, or the text of a numbered key as older Steam clients wrote it. Nothing
// when the text cannot be read or has no "libraryfolders" block.
std::optional<std::vector<std::string>> SteamLibraryFolders(std::string_view text);
