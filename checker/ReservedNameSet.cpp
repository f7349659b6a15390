#include "checker/ReservedNameSet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Past this many bytes (names and slots) the answers are dropped and gathered anew, so a mod
// of countless distinct names cannot grow them without end.
constexpr size_t SeenLimit = 1u << 20;
constexpr size_t FirstSlots = 64;

uint64_t Mix(uint64_t hash) {
    hash *= 0xBF58476D1CE4E5B9u;
    return hash ^ (hash >> 31);
}

// The slots are taken from the low bits, which Mix leaves alike for names that differ only in
// their last bytes ("Folder101", "Folder102"): those would crowd one run of slots.
uint64_t Spread(uint64_t hash) {
    hash ^= hash >> 32;
    hash *= 0x94D049BB133111EBu;
    return hash ^ (hash >> 29);
}

uint64_t Load64(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint64_t Load32(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whole words, the last one overlapping the one before: the names are short, and this runs once
// an archive entry, so no byte loop and no call.
uint64_t HashBytes(std::string_view bytes) {
    const char* at = bytes.data();
    const size_t size = bytes.size();
    uint64_t hash = 0x9E3779B97F4A7C15u ^ size;
    if (size >= 8) {
        for (size_t i = 0; i + 8 < size; i += 8) hash = Mix(hash ^ Load64(at + i));
        return Spread(Mix(hash ^ Load64(at + size - 8)));
    }
    uint64_t word = 0;
    if (size >= 4) {
        word = Load32(at) << 32 | Load32(at + size - 4);
    } else if (size > 0) {
        word = static_cast<uint64_t>(static_cast<unsigned char>(at[0])) << 16 |
               static_cast<uint64_t>(static_cast<unsigned char>(at[size / 2])) << 8 |
               static_cast<unsigned char>(at[size - 1]);
    }
    return Spread(Mix(hash ^ word));
}

}  // namespace

const TReservedNameSet::TSeenSlot* TReservedNameSet::Recall(std::string_view name,
                                                            uint64_t hash) const {
    if (FSeen.empty()) return nullptr;
    const size_t mask = FSeen.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
        const TSeenSlot& slot = FSeen[at];
        if (slot.Length == EmptySlot) return nullptr;
        if (slot.Hash != hash || slot.Length != name.size()) continue;
        const char* bytes =
            slot.Offset == InSetName ? slot.Name->data() : FSeenNames.data() + slot.Offset;
        if (std::memcmp(bytes, name.data(), name.size()) == 0) return &slot;
    }
}

void TReservedNameSet::Remember(std::string_view name, uint64_t hash,
                                const std::string* found) const {
    // A name asked as the set holds it is not kept twice: the slot points into the set.
    const bool inSet = found != nullptr && *found == name;
    const size_t kept = inSet ? 0 : name.size();
    if (FSeenNames.size() + kept + (FSeenCount + 1) * 2 * sizeof(TSeenSlot) > SeenLimit) {
        Forget();
    }
    if ((FSeenCount + 1) * 2 > FSeen.size()) {
        std::vector<TSeenSlot> old(std::max(FirstSlots, FSeen.size() * 2));
        old.swap(FSeen);
        const size_t mask = FSeen.size() - 1;
        for (const TSeenSlot& slot : old) {
            if (slot.Length == EmptySlot) continue;
            size_t at = static_cast<size_t>(slot.Hash) & mask;
            while (FSeen[at].Length != EmptySlot) at = (at + 1) & mask;
            FSeen[at] = slot;
        }
    }
    const size_t mask = FSeen.size() - 1;
    size_t at = static_cast<size_t>(hash) & mask;
    while (FSeen[at].Length != EmptySlot) at = (at + 1) & mask;
    FSeen[at] = TSeenSlot{hash, inSet ? InSetName : FSeenNames.size(), name.size(), found};
    if (!inSet) FSeenNames.append(name);
    ++FSeenCount;
}

void TReservedNameSet::Forget() const {
    if (FSeenCount == 0) return;
    // Let the room go: what the next names need is gathered as they come.
    std::vector<TSeenSlot>().swap(FSeen);
    std::string().swap(FSeenNames);
    FSeenCount = 0;
}

const std::string* TReservedNameSet::Find(std::string_view name, bool rememberMissing) const {
    const uint64_t hash = HashBytes(name);
    if (const TSeenSlot* seen = Recall(name, hash)) return seen->Name;
    const auto at = FNames.find(name);
    const std::string* found = at == FNames.end() ? nullptr : &*at;
    if (found != nullptr || rememberMissing) Remember(name, hash, found);
    return found;
}

bool TReservedNameSet::Add(std::string_view name) {
    // That a name is missing would be forgotten at once, as it is added.
    if (Find(name, false) != nullptr) return false;
    FNames.emplace(name);
    // Answers that it was missing are wrong now; the names the set held stay where they were.
    Forget();
    return true;
}

bool TReservedNameSet::Contains(std::string_view name) const { return Find(name) != nullptr; }

const std::string* TReservedNameSet::Lookup(std::string_view name) const { return Find(name); }

bool TReservedNameSet::Remove(std::string_view name) {
    const auto at = FNames.find(name);
    if (at == FNames.end()) return false;
    FNames.erase(at);
    Forget();
    return true;
}
