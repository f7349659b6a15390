// A sorted, duplicate-free set of names, compared with case ignored the way the platform
// compares text: every insertion, presence test and lookup costs O(log n) comparisons, whatever
// the order the names come in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

class TReservedNameSet {
  public:
    explicit TReservedNameSet(TPlatform& platform = TPlatform::Default())
        : FNames(TOrder{&platform}) {}
    // The remembered answers point into the set.
    TReservedNameSet(const TReservedNameSet&) = delete;
    TReservedNameSet& operator=(const TReservedNameSet&) = delete;

    // Inserts name unless a name equal to it, case ignored, is present; true when inserted.
    bool Add(std::string_view name);
    // Whether a name equal to name, case ignored, is present.
    bool Contains(std::string_view name) const;
    // The name in the set equal to name, case ignored; null when there is none. Valid until that
    // name is removed or the set cleared.
    const std::string* Lookup(std::string_view name) const;
    // Removes the name equal to name, case ignored; false when there is none.
    bool Remove(std::string_view name);
    void Clear() {
        FNames.clear();
        Forget();
    }

    size_t Count() const { return FNames.size(); }
    // Hands each name to visit in the set's order, each as it was first added.
    template <typename TVisit>
    void ForEachName(TVisit&& visit) const {
        for (const std::string& name : FNames) visit(name);
    }
    // The names in the set's order, each as it was first added.
    std::vector<std::string> Names() const { return {FNames.begin(), FNames.end()}; }

  private:
    // The platform's order, case ignored.
    struct TOrder {
        using is_transparent = void;
        TPlatform* Platform;
        bool operator()(std::string_view a, std::string_view b) const {
            return Platform->CompareTextIgnoreCase(a, b) < 0;
        }
    };
    using TNames = std::set<std::string, TOrder>;

    // One remembered answer of Find: the name's bytes lie in FSeenNames at Offset.
    struct TSeenSlot {
        uint64_t Hash = 0;
        size_t Offset = 0;
        size_t Length = EmptySlot;
        // The set's name; null when the name asked is not in the set.
        const std::string* Name = nullptr;
    };
    static constexpr size_t EmptySlot = ~size_t{0};
    // The Offset of a slot whose bytes are its Name's own.
    static constexpr size_t InSetName = ~size_t{0};

    // The set's name equal to name; null when there is none. A missing name's answer is
    // remembered only when rememberMissing is set.
    const std::string* Find(std::string_view name, bool rememberMissing = true) const;
    const TSeenSlot* Recall(std::string_view name, uint64_t hash) const;
    void Remember(std::string_view name, uint64_t hash, const std::string* found) const;
    void Forget() const;

    TNames FNames;
    // Answers of Find by the exact bytes asked, for as long as the set stays as it is: archives
    // that interleave their top-level names ask the same few names over and over, and the
    // platform's comparison is the dearest step. An open-addressed table of a power of two
    // slots, at most half full. Not safe for concurrent readers.
    mutable std::vector<TSeenSlot> FSeen;
    mutable std::string FSeenNames;
    mutable size_t FSeenCount = 0;
};
