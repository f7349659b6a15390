// The list of files --mods reads from standard input: in any pieces the bytes come, the same
// names, none longer than allowed, none holding its separator.
#include <algorithm>
#include <vector>

#include "actions/FileList.h"
#include "fuzz/FuzzTarget.h"

namespace {

// piece must be at least 1, or the loop would never shorten bytes and never end. Empty bytes cause
// no Feed, yet Finish still runs.
std::vector<TListedName> Split(std::string_view bytes, bool nul, size_t longest, size_t piece) {
    std::vector<TListedName> names;
    const TFileListSplitter::TTake take = [&](const TListedName& name) { names.push_back(name); };
    TFileListSplitter splitter(nul, longest);
    while (!bytes.empty()) {
        const size_t size = std::min(piece, bytes.size());
        splitter.Feed(bytes.substr(0, size), take);
        bytes.remove_prefix(size);
    }
    splitter.Finish(take);
    return names;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
    // The explicit lengths keep the NULs inside the literals; without them the first header would
    // become an empty string.
    return {
        std::string("\x00\x08", 2) + "a.h5u\nb.pak\r\n\nlong-long-long-long-name.h5u\n",
        std::string("\x01\x03", 2) + std::string("a\nb\0c.h5u\0\0d", 12),
        std::string("\x02\x01", 2) + std::string("nul\0inside\nnext\r", 17),
    };
}

void FuzzOne(std::string_view data) {
    if (data.size() < 2) return;
    // The first byte serves twice: its lowest bit picks the separator, and its half sets the piece
    // size, 1 to 16. A header of 2 and 1 gives newline, longest 2 and piece 2. The casts keep
    // bytes above 127 from turning negative where char is signed.
    const bool nul = (data[0] & 1) != 0;
    const size_t longest = 1 + static_cast<unsigned char>(data[1]) % 32;
    const size_t piece = 1 + static_cast<unsigned char>(data[0]) / 2 % 16;
    const std::string_view bytes = data.substr(2);
    // The reference run: a piece larger than the input puts everything into one Feed.
    const std::vector<TListedName> whole = Split(bytes, nul, longest, bytes.size() + 1);
    const std::vector<TListedName> pieces = Split(bytes, nul, longest, piece);
    FuzzCheck(whole.size() == pieces.size(), "the pieces change the count of names");
    for (size_t i = 0; i < whole.size() && i < pieces.size(); ++i) {
        FuzzCheck(whole[i].Name == pieces[i].Name, "the pieces change a name");
        FuzzCheck(whole[i].Problem == pieces[i].Problem, "the pieces change a refusal");
    }
    for (const TListedName& name : whole) {
        FuzzCheck(!name.Name.empty(), "an empty name");
        FuzzCheck(name.Name.size() <= longest, "a name longer than allowed");
        FuzzCheck(name.Name.find(nul ? '\0' : '\n') == std::string::npos, "a separator kept");
        // With newline as separator, a NUL may remain only in a name marked lpHoldsNul; in NUL
        // mode the check above covers it.
        FuzzCheck(nul || name.Problem == TListedName::lpHoldsNul ||
                      name.Name.find('\0') == std::string::npos,
                  "a NUL let through");
    }
}
