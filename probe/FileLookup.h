// Finding and reading files of this system's folders as a Windows program under Wine finds them:
// names compared without regard to letter case. Reads only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

// folder joined with relative (names separated by "\" or "/"), each name as TPlatform::JoinPath
// finds it: on POSIX the exact name when it exists, otherwise the first entry of its parent
// folder, in listing order, equal to it with case ignored. Empty when some name has no entry.
std::string ResolveIgnoringCase(TPlatform& platform, const std::string& folder,
                                std::string_view relative);

// The whole content of the file at path; nothing when it cannot be read or is larger than limit
// bytes, and then, given failure, why in language: "missing", "too large (<size> bytes)" or
// the system's failure (SystemErrorText).
std::optional<std::string> ReadWholeFile(TPlatform& platform, const std::string& path, size_t limit,
                                         std::string* failure = nullptr,
                                         TLanguage language = lgEnglish);

// The names in folder other than "." and "..", in listing order; empty when it cannot be listed.
std::vector<std::string> FolderNames(TPlatform& platform, const std::string& folder);
