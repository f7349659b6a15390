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
                                std::vector<std::string>* files, TPlatform& platform,
                                TStatus* failure) {
    if (folders == nullptr)
        throw EAssertionFailed("Assertion failure", UnitName, FoldersAssertLine);
    if (files == nullptr) throw EAssertionFailed("Assertion failure", UnitName, FilesAssertLine);

    // The search closes with this object, whichever way we leave.
    const auto found = platform.FindFirst(platform.AppendName(path, "*"));
    if (!found.IsOk()) {
        if (failure != nullptr) *failure = found.Status();
        return false;
    }
    TFolderSearch& search = *found.Value();
    for (;;) {
        const TFolderEntry& entry = search.Current();
        if (!IsDotEntry(entry.Name)) {
            ((entry.Attributes & faDirectory) != 0 ? folders : files)->push_back(entry.Name);
        }
        const TStatus next = search.Next();
        if (!next.IsOk()) {
            if (next.Code() == errNoMoreFiles) return true;
            if (failure != nullptr) *failure = next;
            return false;
        }
    }
}
