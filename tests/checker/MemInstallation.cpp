#include "tests/checker/MemInstallation.h"

#include <algorithm>

#include "fixtures/ZipBuilder.h"
#include "tests/support/AnsiBytes.h"

std::string ZipOf(const TStrings& names) {
    TZipBuilder builder;
    for (const std::string& name : names) builder.Add(AnsiBytes(name));
    return builder.Build().Bytes;
}

TMemInstallation::TMemInstallation()
    : Delimiter(Platform.PathDelimiter()), FRoot(Platform.PathOf("HoMM5")) {
    Platform.AddFolder(FRoot);
    Checker.FOnLog = [this](const std::string& line) { Lines.push_back(line); };
}

std::string TMemInstallation::Path(const std::string& relative) const {
    if (relative.empty()) return FRoot;
    std::string path = FRoot + Delimiter + relative;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(FRoot.size()), path.end(), '/',
                 Delimiter);
    return path;
}

void TMemInstallation::AddParents(const std::string& relative) {
    for (size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
        const std::string parent = Path(relative.substr(0, slash));
        if (!Platform.DirectoryExists(parent)) Platform.AddFolder(parent);
    }
}

std::string TMemInstallation::AddFolder(const std::string& relative, uint32_t attributes) {
    AddParents(relative);
    Platform.AddFolder(Path(relative), attributes);
    return Path(relative);
}

std::string TMemInstallation::AddFile(const std::string& relative, const std::string& bytes,
                                      uint32_t attributes) {
    AddParents(relative);
    Platform.AddFile(Path(relative), bytes, attributes);
    return Path(relative);
}

void TMemInstallation::AddOtherOfficialArchives() {
    for (std::string_view name : OfficialArchiveNames) {
        const std::string relative = "data/" + std::string(name);
        if (!Platform.FileExists(Path(relative))) AddArchive(relative, {"Maps/filler.xdb"});
    }
}

void TMemInstallation::Collect() {
    Checker.CollectReservedNames(Path("data"));
    Lines.clear();
}

TStrings TMemInstallation::Scan(const std::string& relative) {
    Lines.clear();
    Checker.ScanFolder(Path(relative));
    return Lines;
}
