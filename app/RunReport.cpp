#include "app/RunReport.h"

#include <string_view>

#include "checker/URoTChecker.h"

namespace {

constexpr std::string_view OffendingPrefix = "[!!!]  ";
constexpr std::string_view QuestionablePrefix = "[???]  ";

}  // namespace

void TRunReport::NoteCheckerLine(const std::string& line, TPlatform& platform) {
    const std::string_view text = line;
    const bool offending = text.starts_with(OffendingPrefix);
    if (!offending && !text.starts_with(QuestionablePrefix)) return;
    TVerdict verdict;
    verdict.Offending = offending;
    verdict.Path = line.substr(OffendingPrefix.size());
    if (!verdict.Path.empty() && verdict.Path.back() == platform.PathDelimiter()) {
        verdict.Kind = vkFolder;
    } else {
        verdict.Kind = vkFile;
        for (std::string_view extension : ArchiveExtensions) {
            if (platform.EndsTextIgnoreCase(verdict.Path, extension)) {
                verdict.Kind = vkArchive;
                break;
            }
        }
    }
    Verdicts.push_back(std::move(verdict));
}
