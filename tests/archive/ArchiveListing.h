// Lists an archive the way the checker does, and records what happened, for the archive tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/AbZipKit.h"
#include "archive/AbZipTyp.h"
#include "tests/support/MemPlatform.h"

struct TListing {
    std::vector<std::string> Names;
    std::string Error;  // class name of the error raised, empty when none
    std::string Message;
    int Code = -1;  // archive error code, -1 for other errors
    int ItemCount = 0;
};

// Opens path through kit and reads every entry name; the error, if any, is recorded.
TListing ListThrough(TAbZipKit& kit, const std::string& path);

// A read-only file over bytes in memory.
std::unique_ptr<TReadFile> MemoryFile(std::string bytes);

// Lists file through a TAbZipArchive made over it, as a file handed in; the error as above.
TListing ListFile(std::unique_ptr<TReadFile> file, TPlatform& platform);

// Puts bytes into platform as a file and lists it.
TListing ListBytes(TMemPlatform& platform, const std::string& bytes,
                   const std::string& name = "test.zip");

// Loads bytes through a TAbZipArchive and keeps it for inspection.
struct TLoaded {
    TMemPlatform Platform;
    std::unique_ptr<TAbZipArchive> Archive;
    std::string Error;  // class name of the error raised, empty when none
    std::vector<int> Progress;
    int Loaded = 0;

    // With abortAtFirst, the first progress report aborts the load.
    explicit TLoaded(const std::string& bytes, bool abortAtFirst = false);
    std::vector<std::string> ItemNames() const;
};
