// What the writer tells, as events: each file moved, not moved or left in the set, with its
// paths whole; and every path it names goes through the output's ShownPath.
#include <string>
#include <vector>

#include "tests/support/InstallationRootOf.h"
#include "tests/writer/WriterFixture.h"

namespace {

// Records the writer's events in order, and still keeps the lines they are said as; shows a path
// inside Root without it, as a window that lists files does.
class TRecordedEvents : public TCollect {
  public:
    std::string ShownPath(const std::string& path) const override {
        const std::string base = Root + TPlatform::Default().PathDelimiter();
        if (!Root.empty() && path.rfind(base, 0) == 0) return path.substr(base.size());
        return TCollect::ShownPath(path);
    }
    void FileMoved(const TFileMoved& moved, TLanguage language) override {
        static const char* const Ways[] = {"moved", "would move", "restored", "would restore"};
        Events.push_back(std::string(Ways[moved.Way]) + " " + moved.From + " -> " + moved.To);
        TCollect::FileMoved(moved, language);
    }
    void FileNotMoved(const TFileNotMoved& file, TLanguage language) override {
        static const char* const Whys[] = {"changed", "refused", "occupied"};
        static const char* const Thens[] = {"", ", nothing moved", ", stopped: "};
        Events.push_back(std::string("not moved (") + Whys[file.Why] + Thens[file.Then] +
                         file.Journal + ") " + file.File);
        EXPECT_EQ(file.Reason.empty(), file.Why != TFileNotMoved::nmCannotMove);
        TCollect::FileNotMoved(file, language);
    }
    void LeftInSet(const std::string& path, TLanguage language) override {
        Events.push_back("left " + path);
        TCollect::LeftInSet(path, language);
    }
    // Whether a line said names a path whole.
    bool AnyLineHolds(const std::string& text) const {
        for (const auto* lines : {&Said, &Complaints}) {
            for (const std::string& line : *lines)
                if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string Root;
    std::vector<std::string> Events;
};

using WriterEventsTest = WriterTest;

TEST_F(WriterEventsTest, AMoveThatFailsStopsTheRunAndNamesTheJournal) {
    const auto plan = Plan();
    TFaultPlatform faults;
    faults.FailMoveAt = 2;
    TRecordedEvents output;
    EXPECT_FALSE(SetAside(FDir.Path(), plan, faults, output));
    const std::string set = LastSet(FDir.Path());
    ASSERT_FALSE(set.empty());
    const std::string journal = set + Os.PathDelimiter() + std::string(SetJournalName);
    EXPECT_EQ(output.Events,
              (std::vector<std::string>{
                  "moved " + plan[0].From + " -> " + SetAsideTarget(set, plan[0], Os),
                  "not moved (refused, stopped: " + journal + ") " + plan[1].From}));
    ExpectRestored();
}

TEST_F(WriterEventsTest, EachFileIsToldAsItFares) {
    const auto plan = Plan();
    ASSERT_GE(plan.size(), 3u);
    FDir.RemoveFile("UserMODs/A.h5u");
    FDir.WriteFile("UserMODs/A.h5u", "another file under the same name");
    TRecordedEvents output;
    EXPECT_FALSE(SetAside(FDir.Path(), plan, Os, output));
    const std::string set = LastSet(FDir.Path());
    std::vector<std::string> expected;
    // The preflight finds the changed file before anything moves; the others move all the same.
    expected.push_back("not moved (changed) " + plan[1].From);
    for (size_t i = 0; i < plan.size(); ++i) {
        if (i != 1)
            expected.push_back("moved " + plan[i].From + " -> " + SetAsideTarget(set, plan[i], Os));
    }
    EXPECT_EQ(output.Events, expected);

    // The restore finds a file where one goes back: it stays in the set, and so does the set.
    FDir.WriteFile("UserMODs/Ваш мод.h5u", "the player's new copy");
    TRecordedEvents restore;
    EXPECT_FALSE(Restore(FDir.Path(), Os, restore));
    const std::string inSet = SetAsideTarget(set, plan[2], Os);
    std::vector<std::string> back;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (i == 1) continue;
        back.push_back(i == 2 ? "not moved (occupied) " + plan[i].From
                              : "restored " + SetAsideTarget(set, plan[i], Os) + " -> " +
                                    plan[i].From);
    }
    back.push_back("left " + inSet);
    EXPECT_EQ(restore.Events, back);
}

// A front end that shows paths inside the installation gets no line that names it whole, on
// any path of a run.
TEST_F(WriterEventsTest, EveryPathSaidGoesThroughTheOutput) {
    const auto plan = Plan();
    const auto expectInside = [&](const TRecordedEvents& output) {
        EXPECT_FALSE(output.AnyLineHolds(FDir.Path()))
            << ::testing::PrintToString(output.Said) << ::testing::PrintToString(output.Complaints);
        EXPECT_FALSE(output.Said.empty() && output.Complaints.empty());
    };
    TRecordedEvents nothing;
    nothing.Root = FDir.Path();
    ShowNothingToRestore(InstallationRootOf(FDir.Path()), Os, lgEnglish, nothing);
    expectInside(nothing);
    {
        TFaultPlatform faults;
        faults.DenyFolder = FDir.PathOf("Maps");
        TRecordedEvents refused;
        refused.Root = FDir.Path();
        EXPECT_FALSE(SetAside(FDir.Path(), plan, faults, refused));
        expectInside(refused);
    }
    TRecordedEvents planned;
    planned.Root = FDir.Path();
    ShowSetAsidePlan(NextSetFolder(InstallationRootOf(FDir.Path()), Os), plan, Os, lgEnglish,
                     planned);
    expectInside(planned);
    TRecordedEvents moved;
    moved.Root = FDir.Path();
    ASSERT_TRUE(SetAside(FDir.Path(), plan, Os, moved));
    expectInside(moved);
    FDir.WriteFile("UserMODs/A.h5u", "the player's new copy");
    TRecordedEvents back;
    back.Root = FDir.Path();
    EXPECT_FALSE(Restore(FDir.Path(), Os, back));
    expectInside(back);
}

}  // namespace
