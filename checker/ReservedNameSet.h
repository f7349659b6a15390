// A sorted, duplicate-free list of names, compared with case ignored the way the platform
// compares text, so that every presence test and lookup is a binary search.
#pragma once

#include <cstddef>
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
    void Clear() { FNames.clear(); }

    size_t Count() const { return FNames.size(); }
    // The names in the set's order, each as it was first added.
    const std::vector<std::string>& Names() const { return FNames; }

  private:
    // Where name is or would go; found tells which.
    size_t Find(std::string_view name, bool& found) const;

    TPlatform& FPlatform;
    std::vector<std::string> FNames;
};
