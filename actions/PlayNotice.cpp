/*
 * Puts together the words shown to a player whose game was not started. PlayNoticeBody takes one
 * of two branches: a command that failed gets its reason and advice, while a failed check gets a
 * summary, with a count from InTheWayText if the scan took place, and the commands to run next.
 * The report's path closes either one when it is set.
 */
#include "actions/PlayNotice.h"

#include <vector>

#include "actions/PlayTexts.h"
#include "actions/RemedyTexts.h"
#include "actions/ShellQuote.h"
#include "platform/Utf8.h"

namespace {

// English tells one from many; Russian also a few: 2-4 after any tens but the teens.
const TText& InTheWayForm(size_t count, TLanguage language) {
    if (language == lgEnglish) return count == 1 ? PlayTexts::InTheWayOne : PlayTexts::InTheWayMany;
    const size_t last = count % 10;
    const size_t lastTwo = count % 100;
    // The teens are tested before the last digit, which would mislead: 11 and 112 take the "many"
    // form, though 21 takes "one" and 22 takes "few". 20 and 25 fall through to "many".
    if (lastTwo >= 11 && lastTwo <= 14) return PlayTexts::InTheWayMany;
    if (last == 1) return PlayTexts::InTheWayOne;
    if (last >= 2 && last <= 4) return PlayTexts::InTheWayFew;
    return PlayTexts::InTheWayMany;
}

}  // namespace

std::string PlayNoticeTitle(TLanguage language) { return PlayTexts::NoticeTitle.In(language); }

std::string InTheWayText(size_t count, TLanguage language) {
    return InTheWayForm(count, language).Filled(language, {std::to_string(count)});
}

std::string PlayNoticeBody(const TPlayFailure& failure, TPlatform& platform, TLanguage language) {
    // The root is quoted because it is pasted into the command lines shown below, which the player
    // may run in a shell.
    const std::string root = ShellQuoted(failure.Root, platform);
    std::vector<std::string> lines;
    if (failure.CommandFailed) {
        // Program is escaped here, but Reason is inserted as it stands, so the caller must supply
        // it ready to show.
        lines.push_back(PlayTexts::CommandFailed.Filled(
            language, {EscapeControlCharacters(failure.Program), failure.Reason}));
        lines.push_back(PlayTexts::MendCommand.In(language));
    } else {
        lines.push_back(failure.Scanned ? PlayTexts::Failed.Filled(
                                              language, {InTheWayText(failure.InTheWay, language)})
                                        : std::string(PlayTexts::Gates.In(language)));
        lines.push_back(PlayTexts::SeeWhy.Filled(language, {"rot-check --explain " + root}));
        // Only archives that offend are set aside; what else stops the check is mended so.
        if (failure.Offending > 0) {
            lines.push_back(PlayTexts::Mend.Filled(
                language, {"rot-check --set-aside " + root,
                           std::string(RemedyTexts::SetAsideMenuItem.In(language))}));
        }
    }
    if (!failure.ReportPath.empty()) {
        lines.push_back(
            PlayTexts::Report.Filled(language, {EscapeControlCharacters(failure.ReportPath)}));
    }
    std::string body;
    for (const std::string& line : lines) {
        // The break goes before each line but the first, so the body has no trailing newline and
        // callers add their own spacing.
        if (!body.empty()) body += '\n';
        body += line;
    }
    return body;
}

std::string ReportNotKeptText(const std::string& path, TLanguage language) {
    return PlayTexts::NotKept.Filled(language, {EscapeControlCharacters(path)});
}
