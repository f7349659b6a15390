// Every outcome an action can come to and the exit status it gives; and the help's words on
// exit statuses name exactly the statuses the table gives.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "app/ExitStatus.h"
#include "app/console/CommandLine.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/HelpText.h"

namespace {

TRunReport Report(bool success) {
    TRunReport report;
    report.Success = success;
    return report;
}

// The inner braces hold the result and what the second check said; the flag after them tells a
// restore from a set-aside.
TSetAsideOutcome SetAside(TWorkflowResult result, bool checkPassed, bool restore) {
    return {{result, checkPassed}, restore};
}

// Outcome is a variant, so the type of a row's initializer chooses the kind and one table can hold
// them all.
struct TRow {
    const char* Name;
    TOutcome Outcome;
    TExitStatus Status;
};

using S = TExitStatus;
using W = TWorkflowResult;
// Both tests below read this table, so a new row also adds its status to those the help must name.
// A finished set-aside goes by the second check, but a finished restore passes even where the
// check fails. A failed workflow gives UsageOrSetUp even where the check flag is true.
const TRow Rows[] = {
    {"help or version", TTextShown{}, S::Passed},
    {"refused", TRefused{}, S::UsageOrSetUp},
    {"output not written", TOutputFailed{}, S::UsageOrSetUp},
    {"internal error", TInternalError{}, S::InternalError},
    {"check passed", Report(true), S::Passed},
    {"check failed", Report(false), S::Failed},
    {"mods clean", mrClean, S::Passed},
    {"mods offending", mrOffending, S::Failed},
    {"mods incomplete", mrIncomplete, S::UsageOrSetUp},
    {"set aside, second check passed", SetAside(W::wrDone, true, false), S::Passed},
    {"set aside, second check failed", SetAside(W::wrDone, false, false), S::Failed},
    {"nothing to set aside, check passed", SetAside(W::wrNothing, true, false), S::Passed},
    {"nothing to set aside, check failed", SetAside(W::wrNothing, false, false), S::Failed},
    {"set-aside failed", SetAside(W::wrFailed, true, false), S::UsageOrSetUp},
    {"restored, check failed", SetAside(W::wrDone, false, true), S::Passed},
    {"restore failed", SetAside(W::wrFailed, true, true), S::UsageOrSetUp},
    {"guard: check failed", TGuardOutcome::goCheckFailed, S::Failed},
    {"guard: game cannot start", TGuardOutcome::goCannotStart, S::UsageOrSetUp},
    {"list: none found", TInstallationsFound{0}, S::Failed},
    {"list: two found", TInstallationsFound{2}, S::Passed},
    {"names printed", TReservedNamesOutcome{true}, S::Passed},
    {"names not printed", TReservedNamesOutcome{false}, S::UsageOrSetUp},
    {"window closed", TWindowOutcome::wiClosed, S::Passed},
    {"window started the game", TWindowOutcome::wiGameStarted, S::Passed},
    {"window not shown", TWindowOutcome::wiNotShown, S::Failed},
    {"elevated action done", TWindowOutcome::wiElevatedDone, S::Passed},
    {"elevated action failed", TWindowOutcome::wiElevatedFailed, S::Failed},
    {"window's bad language", TWindowOutcome::wiBadLanguage, S::UsageOrSetUp},
};

TEST(ExitStatusTest, EveryOutcomeGivesItsStatus) {
    // Holds the index of each variant alternative met, so several rows of one kind count once.
    std::set<size_t> kinds;
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ExitStatusOf(row.Outcome), row.Status);
        // The cast follows the enumerators, so this line alone would not notice if they were
        // renumbered. The plain numbers at the end of the test pin the values that callers see.
        EXPECT_EQ(ExitCodeOf(row.Outcome), static_cast<int>(row.Status));
        kinds.insert(row.Outcome.index());
    }
    // A kind added to the variant without a row compiles, but leaves the set one short and fails
    // here.
    EXPECT_EQ(kinds.size(), std::variant_size_v<TOutcome>) << "a kind of outcome has no row";
    // Scripts and launchers tell a failed check from everything else by 1 alone.
    EXPECT_EQ(static_cast<int>(TExitStatus::Passed), 0);
    EXPECT_EQ(static_cast<int>(TExitStatus::Failed), 1);
    EXPECT_EQ(static_cast<int>(TExitStatus::UsageOrSetUp), 2);
}

// The numbers standing alone in text: not those inside words such as "UTF-8".
std::set<int> NumbersIn(const std::string& text) {
    // Walks over each run of digits as a whole, so "10" gives 10 and not 1 and 0. A run touching a
    // letter, as in "x1", is left out. The set drops repeats.
    std::set<int> numbers;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because the Russian text has bytes above 127: where char is signed
        // they are negative, which isdigit must not be given.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // The tests for the start and the end of the text come first, so no byte outside it is
        // read.
        const bool alone =
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))) &&
            (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end])));
        if (alone) numbers.insert(std::stoi(text.substr(i, end - i)));
        // The loop's own increment then steps past the byte at end. That byte is no digit, so no
        // number is missed.
        i = end;
    }
    return numbers;
}

// Comparing whole sets works both ways: a status missing from the help fails, and so does any
// other number standing alone in that section.
TEST(ExitStatusTest, TheHelpNamesEveryStatusOfTheTableAndNoOther) {
    std::set<int> statuses;
    for (const TRow& row : Rows) statuses.insert(static_cast<int>(row.Status));
    for (const TLanguage language : {lgRussian, lgEnglish}) {
        SCOPED_TRACE(language == lgEnglish ? "English" : "Russian");
        const std::string exit = ConsoleTexts::HelpExit.In(language);
        // Checked on the section about exit statuses alone, because the rest of the help may hold
        // numbers of other meaning.
        EXPECT_EQ(NumbersIn(exit), statuses);
        const std::string help = UsageText(language);
        // Keeps the subtraction below from wrapping around: sizes are unsigned, and substr would
        // throw for a start past the end.
        ASSERT_GE(help.size(), exit.size());
        EXPECT_EQ(help.substr(help.size() - exit.size()), exit) << "the help ends with them";
    }
}

}  // namespace
