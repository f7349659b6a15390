// The registry files of a Wine prefix (system.reg, user.reg) read from their text, and the values
// a 32-bit program reads from them. Pure: no file is opened here, and any bytes give a result or
// nothing, never a failure.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

// One key of a hive: its subkeys and values by name (letter case folded), and the target of a
// link key ("\Registry\Machine\..."), empty for an ordinary key.
struct TRegKey {
    TRegKey() = default;
    // A key owns its subtree: moved, never copied.
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    TRegKey(TRegKey&&) = default;
    TRegKey& operator=(TRegKey&&) = default;

    std::map<std::string, std::unique_ptr<TRegKey>> Subkeys;
    std::map<std::string, TRegistryValue> Values;
    std::string LinkTarget;

    // The subkey named name (case ignored in the letters A to Z), or null.
    const TRegKey* Subkey(std::string_view name) const;
};

// One registry file: the tree of its keys and whether the prefix is a 64-bit one.
struct TRegHive {
    bool Win64 = false;
    TRegKey Root;
};

// The hive in text, a file that starts "WINE REGISTRY Version 2"; nothing for any other text.
// Strings come out as UTF-8; a string value's data is its text, REG_SZ and REG_EXPAND_SZ alike.
// Lines that cannot be read are passed over, as Wine passes them over.
std::optional<TRegHive> ParseRegFile(std::string_view text);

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
