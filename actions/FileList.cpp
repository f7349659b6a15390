#include "actions/FileList.h"

#include <algorithm>

void TFileListSplitter::Feed(std::string_view bytes, const TTake& take) {
    const char separator = FNul ? '\0' : '\n';
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find(separator), bytes.size());
        const std::string_view piece = bytes.substr(0, end);
        if (!FNul && piece.find('\0') != std::string_view::npos) {
            FCurrent.Problem = TListedName::lpHoldsNul;
        }
        // One byte beyond the longest is held: the CR a line end may drop.
        const size_t room = FLongest + 1 - std::min(FLongest + 1, FCurrent.Name.size());
        FCurrent.Name.append(piece.substr(0, room));
        FLength += piece.size();
        if (end == bytes.size()) return;
        End(take);
        bytes.remove_prefix(end + 1);
    }
}

void TFileListSplitter::Finish(const TTake& take) { End(take); }

void TFileListSplitter::End(const TTake& take) {
    TListedName name = std::move(FCurrent);
    size_t length = FLength;
    FCurrent = TListedName();
    FLength = 0;
    if (!FNul && length > 0 && length == name.Name.size() && name.Name.back() == '\r') {
        name.Name.pop_back();
        --length;
    }
    if (length == 0) return;
    if (length > FLongest) {
        name.Name.resize(std::min(name.Name.size(), FLongest));
        if (name.Problem == TListedName::lpNone) name.Problem = TListedName::lpTooLong;
    }
    take(name);
}
