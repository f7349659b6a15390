// Judging mods vouches for none unless the names they are judged by were read whole.
#include <gtest/gtest.h>

#include "actions/ModsAction.h"
#include "tests/checker/MemInstallation.h"

namespace {

// Counts what the action reports.
class TCountedOutput : public TActionOutput {
  public:
    void AppendLine(const std::string&) override {}
    void Complain(const std::string&) override {}
    void NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage) override {
        Gaps += gaps.size();
    }
    void Judged(const TVerdict&, TLanguage) override { ++JudgedFiles; }
    size_t Gaps = 0;
    int JudgedFiles = 0;
};

TEST(ModsActionTest, NoCleanVerdictWithoutWholeNames) {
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
        request.Root = test.NoRoot ? "" : install.Path("");
        request.Files = {install.AddArchive("incoming/Clean.h5u", {"MyMod/x.xdb"})};
        TCountedOutput output;
        EXPECT_EQ(JudgeMods(request, install.Platform, output), test.Expected);
        EXPECT_EQ(output.JudgedFiles, test.Expected == mrClean ? 1 : 0);
        EXPECT_EQ(output.Gaps > 0, test.Expected != mrClean);
    }
}

}  // namespace
