// Lists the immediate content of one folder: sub-folder names and file names, in the order the
// file system gives them. Reads only.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

class TDirFileListBuilder {
  public:
    TDirFileListBuilder() = delete;

    // Appends to folders the names of the entries of path with the directory attribute, and to
    // files the names of all others, hidden and system ones included, "." and ".." left out.
    // path may end with the delimiter or not. The lists are only appended to, never emptied or
    // sorted. True when the listing ran to its end; false when the folder cannot be listed
    // (both lists untouched) or the listing broke off (the names so far stay), and then failure,
    // when given, receives the system's status. A null list raises EAssertionFailed before
    // anything else; an error raised while appending passes through once the search is closed.
    static bool Build(const std::string& path, std::vector<std::string>* folders,
                      std::vector<std::string>* files, TPlatform& platform = TPlatform::Default(),
                      TStatus* failure = nullptr);
};
