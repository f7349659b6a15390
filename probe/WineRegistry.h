// The registry files of a Wine prefix (system.reg, user.reg) read from their text, and the values
// a 32-bit program reads from them. Pure: no file is opened here, and any bytes give a result or
// nothing, never a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

// One registry file: its text, where in it each key's sections start, and whether the prefix is
// a 64-bit one. Values stay in the text until a lookup reads them: a tree of every key and value
// would take several times the file's size.
struct TRegHive {
    // A key the file makes, named by the hash of its folded path and proved by the header of a
    // section whose path begins with it (16 bytes: there may be millions).
    struct TKeyMark {
        uint64_t Path = 0;
        uint64_t Header = 0;  // where the "[" of that section's header stands
    };

    bool Win64 = false;
    std::string Text;
    // Each readable section's own key, by path hash, then in file order.
    std::vector<TKeyMark> Sections;
    // Every key the sections make, their own and those on their way, by path hash; a key may
    // be listed more than once.
    std::vector<TKeyMark> Keys;
};

// The hive in text, a file that starts "WINE REGISTRY Version 2"; nothing for any other text.
// Strings come out as UTF-8; a string value's data is its text, REG_SZ and REG_EXPAND_SZ alike.
// Lines that cannot be read are passed over, as Wine passes them over. The hive keeps text.
std::optional<TRegHive> ParseRegFile(std::string text);

// The registry of one prefix as its programs see it: HKEY_LOCAL_MACHINE from system.reg, and
// HKEY_CLASSES_ROOT as Windows merges it: the key in user.reg's Software\Classes when it is
// there, else the one in system.reg's.
struct TPrefixRegistry {
    TRegHive System;
    std::optional<TRegHive> User;
};

// The value name (empty: the default value) of key under root, as a 32-bit program reads it:
// in a 64-bit prefix a key that holds a Wow6432Node subkey leads into it, and link keys are
// followed. errFileNotFound when the key or the value is missing.
TResult<TRegistryValue> ReadPrefixValue(const TPrefixRegistry& registry, TRegistryRoot root,
                                        std::string_view key, std::string_view name);
