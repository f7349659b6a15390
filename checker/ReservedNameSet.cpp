#include "checker/ReservedNameSet.h"

#include <cstddef>

size_t TReservedNameSet::Find(std::string_view name, bool& found) const {
    size_t low = 0;
    size_t high = FNames.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = FPlatform.CompareTextIgnoreCase(FNames[middle], name);
        if (order == 0) {
            found = true;
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    found = false;
    return low;
}

bool TReservedNameSet::Add(std::string_view name) {
    bool found = false;
    const size_t index = Find(name, found);
    if (found) return false;
    FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(index), std::string(name));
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
    return true;
}
