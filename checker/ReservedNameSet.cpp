#include "checker/ReservedNameSet.h"

#include <cstddef>

namespace {

// Past this many bytes (names plus a node's overhead each) the answers are dropped and
// gathered anew, so a mod of countless distinct names cannot grow them without end.
constexpr size_t SeenLimit = 1u << 20;
constexpr size_t SeenOverhead = 64;

}  // namespace

size_t TReservedNameSet::Find(std::string_view name, bool& found) const {
    if (const auto seen = FSeen.find(name); seen != FSeen.end()) {
        found = seen->second.Found;
        return seen->second.Index;
    }
    size_t low = 0;
    size_t high = FNames.size();
    found = false;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = FPlatform.CompareTextIgnoreCase(FNames[middle], name);
        if (order == 0) {
            found = true;
            low = middle;
            break;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const size_t cost = name.size() + SeenOverhead;
    if (FSeenBytes + cost > SeenLimit) Forget();
    FSeen.emplace(std::string(name), TPlace{low, found});
    FSeenBytes += cost;
    return low;
}

bool TReservedNameSet::Add(std::string_view name) {
    bool found = false;
    const size_t index = Find(name, found);
    if (found) return false;
    FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(index), std::string(name));
    Forget();
    return true;
}

bool TReservedNameSet::Contains(std::string_view name) const {
    bool found = false;
    Find(name, found);
    return found;
}

const std::string* TReservedNameSet::Lookup(std::string_view name) const {
    bool found = false;
    const size_t index = Find(name, found);
    return found ? &FNames[index] : nullptr;
}

bool TReservedNameSet::Remove(std::string_view name) {
    bool found = false;
    const size_t index = Find(name, found);
    if (!found) return false;
    FNames.erase(FNames.begin() + static_cast<std::ptrdiff_t>(index));
    Forget();
    return true;
}
