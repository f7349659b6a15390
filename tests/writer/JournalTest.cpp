// The journal's text: what the writer writes reads back as the same files; fields survive any
// name.
#include <gtest/gtest.h>

#include "writer/SetAsideJournal.h"

namespace {

TEST(JournalTest, RecordsReadBackAsTheSameFiles) {
    TPlatform& os = TPlatform::Default();
    const std::vector<TJournalEntry> entries = {
        {"data", "Mod.pak"}, {"UserMODs", "a\tb\nc\rd%e 100%25.h5u"}, {"Maps", "Карта.h5m"}};
    const std::string text = JournalRecords(entries) + JournalEnd(3);
    EXPECT_EQ(text.rfind("rot-check set-aside journal 2\nmove\tdata/Mod.pak\n", 0), 0u);
    const TJournalReading reading = ReadJournalText(text, {"/root", "/root/set"}, os);
    ASSERT_EQ(reading.Verdict, TJournalVerdict::jvUsable);
    EXPECT_TRUE(reading.Ended);
    ASSERT_EQ(reading.Entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(reading.Entries[i].Folder, entries[i].Folder);
        EXPECT_EQ(reading.Entries[i].Name, entries[i].Name);
    }
    // Without its end, the records still stand; a torn write does not.
    EXPECT_FALSE(ReadJournalText(JournalRecords(entries), {"/root", "/root/set"}, os).Ended);
    EXPECT_EQ(ReadJournalText(text.substr(0, text.size() - 1), {"/root", "/root/set"}, os).Verdict,
              TJournalVerdict::jvUnusable);
}

TEST(JournalTest, FieldsSurviveTabsBreaksAndPercents) {
    const std::string name = "a\tb\nc\rd%e 100%25";
    EXPECT_EQ(EscapeJournalField(name).find_first_of("\t\n\r"), std::string::npos);
    EXPECT_EQ(UnescapeJournalField(EscapeJournalField(name)), name);
    EXPECT_EQ(EscapeJournalField("UserMODs/Мод.h5u"), "UserMODs/Мод.h5u");
}

TEST(JournalTest, PlainFileNames) {
    TPlatform& os = TPlatform::Default();
    for (const char* name : {"", ".", "..", "a/b"}) {
        EXPECT_FALSE(IsPlainFileName(name, os)) << name;
    }
    EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3), os));
    EXPECT_TRUE(IsPlainFileName("...", os));
    EXPECT_TRUE(IsPlainFileName(" Мод .h5u", os));
    // Only Windows takes these for delimiters.
    EXPECT_EQ(IsPlainFileName("a:b", os), !os.IsWindows());
    EXPECT_EQ(IsPlainFileName("Old\\Patch.h5u", os), !os.IsWindows());
}

TEST(JournalTest, EveryPlainNameReadsBack) {
    TPlatform& os = TPlatform::Default();
    for (const char* name : {"Old\\Patch.h5u", "a:b.h5u", "100%.h5u", "a\tb", "%2F.h5u"}) {
        if (!IsPlainFileName(name, os)) continue;
        const TJournalReading reading =
            ReadJournalText(JournalRecords({{"UserMODs", name}}), {"/root", "/root/set"}, os);
        ASSERT_EQ(reading.Verdict, TJournalVerdict::jvUsable) << name;
        EXPECT_EQ(reading.Entries.at(0).Name, name);
    }
}

TEST(JournalTest, EarlierRecordsOfAnotherPlaceMakeItUnusableOnlyNonRecordsRefuse) {
    TPlatform& os = TPlatform::Default();
    const std::string d(1, os.PathDelimiter());
    const std::string root = d + "root";
    const std::string set = root + d + "RoT-set-aside" + d + "20240101-000000";
    const std::string here =
        "move\t" + root + d + "UserMODs" + d + "A.h5u\t" + set + d + "UserMODs" + d + "A.h5u\n";
    const std::string there = "move\t" + d + "old" + d + "UserMODs" + d + "A.h5u\t" + d + "old" +
                              d + "set" + d + "UserMODs" + d + "A.h5u\n";
    struct TCase {
        const char* Name;
        std::string Text;
        TJournalVerdict Verdict;
        size_t Line;
    };
    const TCase cases[] = {
        {"this installation", here, TJournalVerdict::jvUsable, 0},
        {"another installation", there, TJournalVerdict::jvUnusable, 1},
        {"another after this", here + there, TJournalVerdict::jvUnusable, 2},
        {"a line that is no record", there + "copy\tx\n", TJournalVerdict::jvRefused, 2},
        {"a record of three fields", here + "move\ta\tb\tc\n", TJournalVerdict::jvRefused, 2},
    };
    for (const TCase& test : cases) {
        const TJournalReading reading = ReadJournalText(test.Text, {root, set}, os);
        EXPECT_EQ(reading.Verdict, test.Verdict) << test.Name;
        EXPECT_EQ(reading.Line, test.Line) << test.Name;
    }
}

}  // namespace
