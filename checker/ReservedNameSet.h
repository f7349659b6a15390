// A sorted, duplicate-free list of names, compared with case ignored the way the platform
// compares text, so that every presence test and lookup is a binary search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
    // One remembered answer of Find: the name's bytes lie in FSeenNames at Offset.
    struct TSeenSlot {
        uint64_t Hash = 0;
        size_t Offset = 0;
        size_t Length = EmptySlot;
        size_t Index = 0;
        bool Found = false;
    };
    static constexpr size_t EmptySlot = ~size_t{0};
    // The Offset of a slot whose name is the set's own, FNames[Index].
    static constexpr size_t InSetName = ~size_t{0};

    // Where name is or would go; found tells which.
    size_t Find(std::string_view name, bool& found) const;
    const TSeenSlot* Recall(std::string_view name, uint64_t hash) const;
    void Remember(std::string_view name, uint64_t hash, size_t index, bool found) const;
    void Forget() const;

    TPlatform& FPlatform;
    std::vector<std::string> FNames;
    // Answers of Find by the exact bytes asked, for as long as the set stays as it is: archives
    // that interleave their top-level names ask the same few names over and over, and the
    // platform's comparison is the dearest step. An open-addressed table of a power of two
    // slots, at most half full. Not safe for concurrent readers.
    mutable std::vector<TSeenSlot> FSeen;
    mutable std::string FSeenNames;
    mutable size_t FSeenCount = 0;
};
