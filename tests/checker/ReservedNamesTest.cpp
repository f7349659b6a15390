// Collecting the reserved names from the official archives, and looking names up in the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "checker/URoTChecker.h"
#include "tests/checker/MemInstallation.h"

namespace {

class ReservedNamesTest : public ::testing::Test {
  protected:
    void AddOfficial(const std::string& name, const TStrings& entries) {
        Install.AddArchive("data/" + name, entries);
    }
    bool IsReserved(const std::string& name) { return Install.Checker.IsReservedName(name); }
    void TearDown() override {
        EXPECT_EQ(Install.Platform.OpenFiles, 0) << "an archive was not released";
        EXPECT_EQ(Install.Platform.OpenSearches, 0);
    }

    TMemInstallation Install;
};

TEST_F(ReservedNamesTest, LogsEveryArchiveBeforeOpeningItThenABlankLine) {
    AddOfficial("data.pak", {"GameMechanics/a.xdb"});
    const std::string prefix = " . сканирование " + Install.Path("data") + Install.Delimiter;
    const TStrings expected = {
        prefix + "a2p1-data.pak",
        prefix + "a2p1-texts.pak",
        prefix + "data.pak",
        prefix + "sound.pak",
        prefix + "soundsfx.pak",
        prefix + "texts.pak",
        "",
    };
    for (const std::string& folder :
         {Install.Path("data"), Install.Path("data") + Install.Delimiter}) {
        Install.Lines.clear();
        Install.Checker.CollectReservedNames(folder);
        EXPECT_EQ(Install.Lines, expected) << folder;
        EXPECT_TRUE(IsReserved("gamemechanics")) << folder;
    }
    // A missing one is only tried: what fails to open is all the disk is asked of it.
    for (std::string_view name : OfficialArchiveNames) {
        EXPECT_EQ(Install.Platform.OpenCallsByPath[Install.Path("data/" + std::string(name))], 2)
            << name << ": tried once per collection";
    }
    EXPECT_EQ(Install.Platform.OpenFiles, 0);
}

TEST_F(ReservedNamesTest, LogLineBytesAreUtf8OnEveryBuild) {
    Install.Checker.CollectReservedNames("x");
    ASSERT_FALSE(Install.Lines.empty());
    const std::string& line = Install.Lines.front();
    const std::string utf8 = "\x20\x2e\x20\xd1\x81\xd0\xba\xd0\xb0\xd0\xbd";  // " . скан"
    EXPECT_EQ(line.substr(0, utf8.size()), utf8);
}

TEST_F(ReservedNamesTest, EachEntryContributesItsLowerCasedFirstComponent) {
    struct TRow {
        const char* Name;
        TStrings Entries;
        TStrings Reserved;
        TStrings NotReserved;
    };
    const TRow rows[] = {
        {"directory entries only",
         {"GameMechanics/", "Text/", "Text/Sub/"},
         {},
         {"gamemechanics", "text"}},
        {"root entry", {"ReadMe.TXT"}, {"readme.txt", "README.TXT"}, {"readme"}},
        {"deep entries", {"UI/Doc/a.xdb", "Text/Game/b.txt"}, {"ui", "TEXT"}, {"doc", "game"}},
        {"backslash is an ordinary character", {"Maps\\a.xdb"}, {}, {"maps", "maps\\a.xdb"}},
        {"exempt names in any case",
         {"Maps/a", "MAPS/b", "Test/c", "CAMPAIGNS/d", "Mapsx/e"},
         {"mapsx"},
         {"maps", "test", "campaigns"}},
        {"empty entry name", {"Text/a", "", "Text/b"}, {"text"}, {""}},
        {"leading slash before any name", {"/abc", "/"}, {}, {"", "abc"}},
    };
    for (const TRow& row : rows) {
        TMemInstallation install;
        install.AddArchive("data/a2p1-data.pak", row.Entries);
        install.Collect();
        for (const std::string& name : row.Reserved) {
            EXPECT_TRUE(install.Checker.IsReservedName(name)) << row.Name << ": " << name;
        }
        for (const std::string& name : row.NotReserved) {
            EXPECT_FALSE(install.Checker.IsReservedName(name)) << row.Name << ": " << name;
        }
    }
}

TEST_F(ReservedNamesTest, BackslashEntryOfAnOfficialArchiveIsKeptWhole) {
    AddOfficial("texts.pak", {"Maps\\a.xdb", "ZoneText\\B.txt"});
    Install.Collect();
    EXPECT_EQ(Install.Checker.FReservedNames.Names(), (TStrings{"maps\\a.xdb", "zonetext\\b.txt"}));
    EXPECT_FALSE(IsReserved("zonetext")) << "lookups stop at the backslash";
}

TEST_F(ReservedNamesTest, EveryOfficialArchiveContributesInTableOrder) {
    const char* tops[] = {"A2P1", "A2P1Texts", "Data", "Sound", "SoundFX", "Texts"};
    for (size_t i = 0; i < OfficialArchiveNames.size(); ++i) {
        AddOfficial(std::string(OfficialArchiveNames[i]), {std::string(tops[i]) + "/x"});
    }
    AddOfficial("other.pak", {"Other/x"});
    Install.Collect();
    for (const char* top : tops) EXPECT_TRUE(IsReserved(top)) << top;
    EXPECT_FALSE(IsReserved("other")) << "only the six official archives count";
}

TEST_F(ReservedNamesTest, MissingOrBrokenArchiveAddsNothingAndTheRestCount) {
    std::string truncated = ZipOf({"Broken/a", "Broken/b"});
    truncated.resize(truncated.size() - 30);
    AddOfficial("a2p1-texts.pak", {"Texts/a"});
    Install.AddFile("data/data.pak", "this is no archive at all");
    Install.AddFile("data/sound.pak", truncated);
    Install.AddFolder("data/soundsfx.pak");
    AddOfficial("texts.pak", {"UI/a"});
    Install.Collect();
    EXPECT_EQ(Install.Checker.FReservedNames.Names(), (TStrings{"texts", "ui"}));
}

// Its entries are visited before the damage is found: their names wait, and go with it.
TEST_F(ReservedNamesTest, ArchiveDamagedAfterSomeEntriesAddsNoneOfThem) {
    std::string damaged = ZipOf({"Later/a", "Broken/b", "Broken/c"});
    damaged[damaged.rfind(std::string("PK\x01\x02", 4)) + 3] = '\x09';
    Install.AddFile("data/a2p1-data.pak", damaged);
    AddOfficial("data.pak", {"broken/c"});
    Install.Collect();
    EXPECT_EQ(Install.Checker.FReservedNames.Names(), (TStrings{"broken"}))
        << "data.pak names what the damaged archive named first";
}

TEST_F(ReservedNamesTest, CyrillicFirstComponentIsStoredAsItIsAndMatchesInEitherCase) {
    AddOfficial("data.pak", {"Карты/a.xdb", "КАРТЫ/b.xdb", "Звуки/c.wav"});
    Install.Collect();
    EXPECT_EQ(Install.Checker.FReservedNames.Count(), 2u);
    const TStrings& names = Install.Checker.FReservedNames.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Карты"), names.end());
    for (const char* name : {"Карты", "карты", "КАРТЫ", "кАРТЫ\\x.xdb", "ЗВУКИ", "звуки"}) {
        EXPECT_TRUE(IsReserved(name)) << name;
    }
    EXPECT_FALSE(IsReserved("Карта"));
}

TEST_F(ReservedNamesTest, LookupTakesTheFirstComponentWithCaseIgnored) {
    AddOfficial("data.pak", {"GameMechanics/Creature/a.xdb"});
    Install.Collect();
    for (const char* name : {"GameMechanics\\x.xdb", "gamemechanics", "GAMEMECHANICS",
                             "GameMechanics\\", "gameMECHANICS\\a\\b"}) {
        EXPECT_TRUE(IsReserved(name)) << name;
    }
    for (const char* name :
         {"GameMechanic", "GameMechanicsX", "x\\GameMechanics", "Creature", "\\GameMechanics"}) {
        EXPECT_FALSE(IsReserved(name)) << name;
    }
}

// A run of entries under one name is offered once; a name that starts with "/" counts as the
// empty name only once some name was added, and that memory spans the archives of one call.
TEST_F(ReservedNamesTest, LastNameAddedCarriesOverFromArchiveToArchive) {
    struct TRow {
        const char* Name;
        TStrings First;   // a2p1-data.pak
        TStrings Second;  // data.pak
        bool EmptyReserved;
    };
    const TRow rows[] = {
        {"slash first", {"/a", "/b"}, {}, false},
        {"slash after a name", {"Text/a", "/b"}, {}, true},
        {"slash first in the next archive", {"Text/a"}, {"/b"}, true},
        {"only directories before", {"Text/"}, {"/b"}, false},
    };
    for (const TRow& row : rows) {
        TMemInstallation install;
        install.AddArchive("data/a2p1-data.pak", row.First);
        install.AddArchive("data/data.pak", row.Second);
        install.Collect();
        EXPECT_EQ(install.Checker.IsReservedName(""), row.EmptyReserved) << row.Name;
    }
}

TEST_F(ReservedNamesTest, SecondCollectionStartsAfresh) {
    AddOfficial("data.pak", {"Text/a", "/b"});
    Install.Collect();
    EXPECT_TRUE(IsReserved(""));
    Install.AddArchive("data/data.pak", {"/b", "UI/a"});
    Install.Collect();
    EXPECT_FALSE(IsReserved("text"));
    EXPECT_FALSE(IsReserved("")) << "the last name added starts empty again";
    EXPECT_TRUE(IsReserved("ui"));
}

TEST_F(ReservedNamesTest, NothingIsReservedBeforeTheCollection) {
    AddOfficial("data.pak", {"Text/a"});
    EXPECT_FALSE(IsReserved("text"));
    EXPECT_FALSE(IsReserved(""));
}

TEST_F(ReservedNamesTest, CollectionWithoutReceiverIsTheSame) {
    AddOfficial("data.pak", {"Text/a"});
    Install.Checker.FOnLog = nullptr;
    Install.Collect();
    EXPECT_TRUE(IsReserved("text"));
    EXPECT_TRUE(Install.Lines.empty());
}

TEST_F(ReservedNamesTest, FailingReceiverStopsTheCollection) {
    AddOfficial("a2p1-data.pak", {"Text/a"});
    int lines = 0;
    Install.Checker.FOnLog = [&lines](const std::string&) {
        if (++lines == 2) throw std::runtime_error("receiver failed");
    };
    EXPECT_THROW(Install.Collect(), std::runtime_error);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(Install.Platform.OpenCalls, 1) << "the second archive is never opened";
}

}  // namespace
