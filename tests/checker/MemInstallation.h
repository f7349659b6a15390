// A game installation in memory for the checker tests: folders, files and archives built in
// code under one root, and a checker on the same platform whose log lines are kept.
#pragma once

#include <string>
#include <vector>

#include "checker/URoTChecker.h"
#include "tests/support/MemPlatform.h"

using TStrings = std::vector<std::string>;

// An archive holding one empty entry per name, in that order, named as a program of this system
// names them (AnsiBytes).
std::string ZipOf(const TStrings& names);

class TMemInstallation {
  public:
    TMemInstallation();

    // The full path of relative ("UserMODs/x.h5u"), "/" turned into the platform's delimiter;
    // "" is the root.
    std::string Path(const std::string& relative) const;

    // Each adds the missing parent folders first and returns the full path.
    std::string AddFolder(const std::string& relative, uint32_t attributes = faDirectory);
    std::string AddFile(const std::string& relative, const std::string& bytes = "text",
                        uint32_t attributes = faArchive);
    std::string AddArchive(const std::string& relative, const TStrings& names) {
        return AddFile(relative, ZipOf(names));
    }
    // Gives data each official archive it lacks, holding one entry under an exempt name, so
    // that the set is whole and holds no other name.
    void AddOtherOfficialArchives();

    // Collects from the data folder and forgets the lines that logged.
    void Collect();
    // Scans relative and returns the lines it logged.
    TStrings Scan(const std::string& relative);

    TMemPlatform Platform;
    TRoTChecker Checker{Platform};
    TStrings Lines;
    const char Delimiter;

  private:
    void AddParents(const std::string& relative);

    std::string FRoot;
};
