// A sorted, duplicate-free list of names, compared with case ignored the way the platform
// compares text, so that every presence test and lookup is a binary search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"

class TReservedNameSet {
  public:
    explicit TReservedNameSet(TPlatform& platform = TPlatform::Default()) : FPlatform(platform) {}

    // Inserts name unless a name equal to it, case ignored, is present; true when inserted.
    bool Add(std::string_view name);
    // Whether a name equal to name, case ignored, is present.
    bool Contains(std::string_view name) const;
    // The name in the set equal to name, case ignored; null when there is none. Valid until the
    // set next changes.
    const std::string* Lookup(std::string_view name) const;
    // Removes the name equal to name, case ignored; false when there is none.
    bool Remove(std::string_view name);
    void Clear() {
        FNames.clear();
        Forget();
    }

    size_t Count() const { return FNames.size(); }
    // The names in the set's order, each as it was first added.
    const std::vector<std::string>& Names() const { return FNames; }

  private:
    struct TPlace {
        size_t Index;
        bool Found;
    };
    struct TBytesHash {
        using is_transparent = void;
        // FNV-1a, inline: the names are short, and a library call per entry shows.
        size_t operator()(std::string_view bytes) const {
            uint64_t hash = 0xcbf29ce484222325u;
            for (const char c : bytes) {
                hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
            }
            return static_cast<size_t>(hash);
        }
    };

    // Where name is or would go; found tells which.
    size_t Find(std::string_view name, bool& found) const;
    void Forget() const {
        FSeen.clear();
        FSeenBytes = 0;
    }

    TPlatform& FPlatform;
    std::vector<std::string> FNames;
    // Answers of Find by the exact bytes asked, for as long as the set stays as it is: archives
    // that interleave their top-level names ask the same few names over and over, and the
    // platform's comparison is the dearest step. Not safe for concurrent readers.
    mutable std::unordered_map<std::string, TPlace, TBytesHash, std::equal_to<>> FSeen;
    mutable size_t FSeenBytes = 0;
};
