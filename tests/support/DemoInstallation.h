// Writes game installations for demonstrations, end-to-end tests and benchmarks: profile files,
// an executable with a version resource, the six official archives, the modification's own files,
// and a mix of mods, plain files and sub-folders in the four scanned folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "probe/InstallationLayout.h"
#include "tests/support/PeBuilder.h"

enum TDemoLayout {
    dlMixed,  // a realistic mix: clean and offending mods, a broken archive, plain files ...
    dlSmall,  // at most one judged file and one judged sub-folder a folder: a fixed log order
    dlClean,  // nothing offends
};

struct TDemoOptions {
    TDemoLayout Layout = dlMixed;
    // Profile files written into "profiles"; the second add-on's makes the edition it.
    std::vector<std::string> ProfileFiles{ProfileFileNames.begin(), ProfileFileNames.end()};
    bool Executable = true;
    std::optional<TVersionQuad> ExecutableVersion = TVersionQuad{3, 1, 0, 0};
    bool MapFile = true;
    bool ModFile = true;
    // Entries of the six official archives in all; 0 for a few thousand.
    int OfficialEntries = 0;
    // Further mod archives in UserMODs, every tenth of them offending.
    int ExtraMods = 0;
    // Official archives, by file name, left out, cut off in the middle of their directory, or
    // written as text that is no ZIP archive; "all" stands for the six.
    std::vector<std::string> MissingOfficial;
    std::vector<std::string> TruncatedOfficial;
    std::vector<std::string> NotZipOfficial;
};

// Writes the installation into folder, which is created; existing files are overwritten.
void WriteDemoInstallation(const std::string& folder, const TDemoOptions& options);
