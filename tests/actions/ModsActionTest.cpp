// Judging mods vouches for none unless the names they are judged by were read whole.
#include <gtest/gtest.h>

#include "actions/ModsAction.h"
#include "actions/RunReport.h"
#include "tests/checker/MemInstallation.h"
#include "tests/support/InstallationRootOf.h"

namespace {

// Counts what the action reports.
class TCountedOutput : public TActionOutput {
  public:
    void AppendLine(const std::string&) override {}
    void Complain(const std::string&) override {}
    void NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage) override {
        // Adds the gaps handed over, not the calls, so a call with an empty list would leave the
        // count at zero.
        Gaps += gaps.size();
    }
    void Judged(const TVerdict&, TLanguage) override { ++JudgedFiles; }
    size_t Gaps = 0;
    int JudgedFiles = 0;
};

TEST(ModsActionTest, NoCleanVerdictWithoutWholeNames) {
    // The mod is the same harmless archive in each case; only the state of the installation
    // differs, so the result depends on the names alone.
    struct TCase {
        const char* Name;
        bool NoRoot;      // the window's folder field left empty
        bool DataAsFile;  // a file where the data folder should be
        bool WholeNames;  // all six official archives there
        TModsResult Expected;
    };
    const TCase cases[] = {
        {"no installation named", true, false, false, mrIncomplete},
        {"no data folder", false, false, false, mrIncomplete},
        {"a file in the data folder's place", false, true, false, mrIncomplete},
        {"an installation read whole", false, false, true, mrClean},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TMemInstallation install;
        if (test.DataAsFile) install.AddFile("data", "not a folder");
        if (test.WholeNames) install.AddOtherOfficialArchives();
        TModsRequest request;
        // The empty text stands for the field left empty, while Path("") is the root of the
        // installation in memory.
        request.Root = InstallationRootOf(test.NoRoot ? "" : install.Path(""), install.Platform);
        // The mod lies in incoming, outside the data folder, so it is judged only because the
        // request names it.
        request.Files = {install.AddArchive("incoming/Clean.h5u", {"MyMod/x.xdb"})};
        TCountedOutput output;
        EXPECT_EQ(JudgeMods(request, install.Platform, output), test.Expected);
        // An incomplete run must not judge the file at all: one verdict for mrClean, none for the
        // other result.
        EXPECT_EQ(output.JudgedFiles, test.Expected == mrClean ? 1 : 0);
        // Gaps and a clean result exclude each other, so a run that gives up must also tell at
        // least one gap.
        EXPECT_EQ(output.Gaps > 0, test.Expected != mrClean);
    }
}

// Records the events of a mods run in order.
class TRecordedMods : public TActionOutput {
  public:
    // All callbacks write into the one list, each with its own first word, so a test can compare
    // the order across different callbacks.
    void AppendLine(const std::string& line) override { Events.push_back("line " + line); }
    void ExplainLine(const std::string& reason) override { Events.push_back("reason " + reason); }
    bool ShowsReasons() const override { return Reasons; }
    void Complain(const std::string& line) override { Events.push_back("complaint " + line); }
    void NamesRead(const TNamesSource&) override { Events.push_back("names read"); }
    // The base class is called after the loop, so whatever it reports through Complain lands
    // behind all the gaps, which is the order the expected list has.
    void NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage language) override {
        for (const TNamesGap& gap : gaps) {
            Events.push_back("gap " + gap.Entry.Path + " " + std::to_string(gap.Entry.Code) +
                             (gap.Damaged ? " damaged" : "") + ": " +
                             NamesGapReasonText(gap, language));
        }
        TActionOutput::NamesIncomplete(gaps, language);
    }
    void ModsJudged(TModsResult result, const std::string&) override {
        // The result is recorded as its number, so a test has to build its expected text with
        // std::to_string as well.
        Events.push_back("judged " + std::to_string(result));
    }
    bool Reasons = false;
    std::vector<std::string> Events;
};

// The names' gaps come as the check's closing list would hold them, each with its reason worded
// from what it carries, and nothing is judged after them.
TEST(ModsActionTest, AGapInTheNamesIsToldWithItsReasonAndNothingIsJudged) {
    struct TCase {
        const char* Name;
        const char* Archive;  // the one official archive put in data, or all when null
        const char* Bytes;    // what it holds: no archive at all when set
        TClosingCode Code;
    };
    const TCase cases[] = {
        {"a damaged official archive", "data.pak", "no archive at all", ccDamagedOfficial},
        {"missing official archives", "texts.pak", nullptr, ccMissingOfficial},
        {"no official archive", nullptr, nullptr, ccNoOfficial},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TMemInstallation install;
        // The data folder exists in each case, even when it stays empty, so the gap is about the
        // archives and not about a missing folder.
        install.AddFolder("data");
        // Bytes decides between the first two cases. With data.pak as plain text and the other
        // archives added, the damage is the fault to find; with a proper texts.pak alone, the
        // others are missing. A null Archive leaves data empty.
        if (test.Archive && test.Bytes)
            install.AddFile(std::string("data/") + test.Archive, test.Bytes);
        if (test.Archive && test.Bytes) install.AddOtherOfficialArchives();
        if (test.Archive && !test.Bytes)
            install.AddArchive(std::string("data/") + test.Archive, {"Maps/filler.xdb"});
        TModsRequest request;
        request.Root = InstallationRootOf(install.Path(""), install.Platform);
        request.Language = lgEnglish;
        request.Files = {install.AddArchive("incoming/Clean.h5u", {"MyMod/x.xdb"})};
        TRecordedMods output;
        EXPECT_EQ(JudgeMods(request, install.Platform, output), mrIncomplete);

        // The check's closing list and its reasons over the same names are the oracle.
        TRoTChecker checker(install.Platform);
        TRunReport report;
        // The callback is set before the names are collected, because it gathers the archive
        // reports that the collecting produces. ClosingReasonText is given this report to word its
        // reasons.
        checker.FOnOfficialArchive = [&](const TOfficialArchiveReport& archive) {
            report.OfficialArchives.push_back(archive);
        };
        checker.CollectReservedNames(install.Path("data"));
        // Taken only after the collecting, which is what fills the checker's list.
        report.ClosingList = checker.FClosingList;
        std::vector<std::string> expected;
        for (const TClosingEntry& entry : report.ClosingList) {
            expected.push_back("gap " + entry.Path + " " + std::to_string(entry.Code) +
                               (entry.Code == ccDamagedOfficial ? " damaged" : "") + ": " +
                               ClosingReasonText(report, entry, lgEnglish));
        }
        // A second loop, not a second push in the first one: the gaps all come before the first
        // complaint.
        for (const TClosingEntry& entry : report.ClosingList) {
            expected.push_back("complaint " + entry.Path + ClosingNoteText(entry.Code, lgEnglish));
        }
        // With an empty list the element below would not exist, and two empty lists could also
        // compare equal.
        ASSERT_FALSE(report.ClosingList.empty());
        EXPECT_EQ(report.ClosingList[0].Code, test.Code);
        // The lists must match in full, so an event for names read, a verdict or a judged result
        // would fail the test.
        EXPECT_EQ(output.Events, expected);
    }
}

// A verdict's reason is worded only for a front end that shows reasons.
TEST(ModsActionTest, AVerdictComesWithItsReasonOnlyWhereReasonsShow) {
    for (const bool reasons : {false, true}) {
        SCOPED_TRACE(reasons);
        TMemInstallation install;
        install.AddOtherOfficialArchives();
        TModsRequest request;
        request.Root = InstallationRootOf(install.Path(""), install.Platform);
        request.Language = lgEnglish;
        request.Files = {install.AddArchive("incoming/Clean.h5u", {"MyMod/x.xdb"})};
        TRecordedMods output;
        output.Reasons = reasons;
        EXPECT_EQ(JudgeMods(request, install.Platform, output), mrClean);
        // The events are names read, the verdict, its reason and the final result, so 4 with
        // reasons and 3 without. The test stops here on another count, since fixed positions are
        // read below.
        ASSERT_EQ(output.Events.size(), reasons ? 4u : 3u)
            << ::testing::PrintToString(output.Events);
        EXPECT_EQ(output.Events[0], "names read");
        EXPECT_EQ(output.Events[1], "line [ OK]  " + request.Files[0]);
        if (reasons) {
            EXPECT_EQ(output.Events[2].rfind("reason ", 0), 0u);
            // Only the presence of some text after the prefix is checked; the wording is left
            // open.
            EXPECT_GT(output.Events[2].size(), std::string("reason ").size());
        }
        // The result comes last in both rounds, at position 2 without reasons and 3 with them,
        // hence back().
        EXPECT_EQ(output.Events.back(), "judged " + std::to_string(mrClean));
    }
}

}  // namespace
