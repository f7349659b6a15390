// The reader of Steam's key-value files, on libraryfolders.vdf as Steam writes it and on odd text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "probe/VdfFile.h"

namespace {

using TFolders = std::vector<std::string>;

// As a current Steam client writes the file on Linux.
constexpr const char* CurrentList = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/player/.local/share/Steam"
		"label"		""
		"contentid"		"5171190424346712044"
		"totalsize"		"0"
		"update_clean_bytes_tally"		"80212338"
		"time_last_update_corruption"		"0"
		"apps"
		{
			"228980"		"466234466"
		}
	}
	"1"
	{
		"path"		"/mnt/Games Disk/SteamLibrary"
		"label"		""
		"apps"
		{
		}
	}
}
)";

// A numbered key names a library either by its text, as in older files, or by the "path" inside
// its block; other keys such as "ContentStatsID" are passed over. Keys match in any case. An empty
// list means a well-formed file without libraries, nullopt a text that is damaged or has another
// top key.
TEST(VdfFileTest, LibraryFoldersOfEachGeneration) {
    struct {
        const char* Name;
        std::string Text;
        std::optional<TFolders> Folders;
    } const cases[] = {
        {"current", CurrentList,
         TFolders{"/home/player/.local/share/Steam", "/mnt/Games Disk/SteamLibrary"}},
        {"older clients: numbered texts",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
         "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"/media/games/Steam\"\n}\n",
         TFolders{"/media/games/Steam"}},
        {"escapes, comments, conditions and bare words",
         "// written by hand\nlibraryfolders { 0 { path \"C:\\\\Games\\\\\\\"Steam\\\"\" "
         "[$WIN32] } \"1\" { \"PATH\" \"/x\\ty\" } }",
         TFolders{"C:\\Games\\\"Steam\"", "/x\ty"}},
        {"no libraries", "\"libraryfolders\" { }", TFolders{}},
        {"another file", "\"AppState\" { \"appid\" \"1\" }", std::nullopt},
        {"unclosed block", "\"libraryfolders\" { \"0\" { \"path\" \"/a\" }", std::nullopt},
        {"unclosed quote", "\"libraryfolders\" { \"0\" \"/a }", std::nullopt},
        {"stray close", "} \"libraryfolders\" { }", std::nullopt},
        {"key without value", "\"libraryfolders\" { \"0\" }", std::nullopt},
        {"block without key", "{ }", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& row : cases) {
        // Comparing the optionals keeps "no libraries" apart from "not a library list"; both would
        // look alike if only the folders were compared.
        EXPECT_EQ(SteamLibraryFolders(row.Text), row.Folders) << row.Name;
    }
}

TEST(VdfFileTest, EntriesKeepTheirOrderAndNesting) {
    const auto entries = ParseVdf(CurrentList);
    ASSERT_TRUE(entries.has_value());
    // The sizes are asserted, not just expected, because the lines below index into the lists and
    // would read past the end of a shorter one.
    ASSERT_EQ(entries->size(), 1u);
    const TVdfEntry& top = entries->front();
    EXPECT_TRUE(top.IsBlock);
    ASSERT_EQ(top.Entries.size(), 2u);
    EXPECT_EQ(top.Entries[0].Key, "0");
    EXPECT_EQ(top.Entries[0].Entries[0].Text, "/home/player/.local/share/Steam");
    // "apps" is the last entry of block "0", hence back(); its own first entry is the application
    // 228980.
    EXPECT_EQ(top.Entries[0].Entries.back().Entries[0].Key, "228980");
}

TEST(VdfFileTest, DeepAndRandomTextNeitherCrashesNorHangs) {
    std::string deep;
    // None of these blocks is closed, so the text must be refused, and a reader that calls itself
    // for each level must stop before the stack runs out.
    for (int i = 0; i < 100000; ++i) deep += "\"k\" { ";
    EXPECT_FALSE(ParseVdf(deep).has_value());
    // Sixty blocks inside the outer one, all closed: a limit on depth must still let these 61
    // levels through. The key "k" is no number, so the answer is an empty list.
    std::string nested = "\"libraryfolders\" {";
    for (int i = 0; i < 60; ++i) nested += " k {";
    for (int i = 0; i < 60; ++i) nested += " }";
    EXPECT_EQ(SteamLibraryFolders(nested + " }"), TFolders{});

    const std::string alphabet = "{}\"\\/ \n\t[]$0libraryfolderspath";
    // A fixed seed, and the standard fixes the numbers mt19937 gives, so a failing round comes
    // back on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Every third round starts inside the right block, since random text alone would hardly
        // get past the top key. Odd rounds draw from the alphabet of syntax characters, even ones
        // from all 256 byte values.
        std::string text = round % 3 == 0 ? "\"libraryfolders\" { " : "";
        const size_t length = random() % 200;
        for (size_t i = 0; i < length; ++i) {
            text += round % 2 ? alphabet[random() % alphabet.size()]
                              : static_cast<char>(random() % 256);
        }
        // The result is dropped: any answer will do as long as the call returns.
        SteamLibraryFolders(text);
    }
}

}  // namespace
