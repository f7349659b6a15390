#include "checker/UDirFileListBuilder.h"

#include <cstdint>
#include <memory>

#include "platform/RuntimeErrors.h"

namespace {

// These failures name the unit and lines they have always named, whatever this file looks like.
constexpr const char* UnitName = "UDirFileListBuilder";
constexpr int FoldersAssertLine = 26;
constexpr int FilesAssertLine = 27;

}  // namespace

bool TDirFileListBuilder::Build(const std::string& path, std::vector<std::string>* folders,
                                std::vector<std::string>* files, TPlatform& platform) {
    if (folders == nullptr)
        throw EAssertionFailed("Assertion failure", UnitName, FoldersAssertLine);
    if (files == nullptr) throw EAssertionFailed("Assertion failure", UnitName, FilesAssertLine);

    uint32_t errorCode = errSuccess;
    // The search closes with this object, whichever way we leave.
    const std::unique_ptr<TFolderSearch> search =
        platform.FindFirst(platform.IncludeTrailingDelimiter(path) + "*", errorCode);
    if (!search) return false;
    for (;;) {
        const TFolderEntry& entry = search->Current();
        if (entry.Name != "." && entry.Name != "..") {
            ((entry.Attributes & faDirectory) != 0 ? folders : files)->push_back(entry.Name);
        }
        if (!search->Next(errorCode)) return errorCode == errNoMoreFiles;
    }
}
