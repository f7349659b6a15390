// The reserved name set on its own: one copy of each name whatever its case, Cyrillic included,
// and an order that every lookup can rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checker/ReservedNameSet.h"
#include "platform/Platform.h"

namespace {

using TStrings = std::vector<std::string>;

TEST(ReservedNameSetTest, NamesDifferingOnlyInCaseAreOne) {
    struct TRow {
        const char* Name;
        const char* First;
        const char* Second;
    };
    const TRow rows[] = {
        {"latin", "gamemechanics", "GameMechanics"},
        {"cyrillic", "карты", "КАРТЫ"},
        {"mixed", "ТекстЫ_text", "текстЫ_TEXT"},
    };
    for (const TRow& row : rows) {
        TReservedNameSet set;
        EXPECT_TRUE(set.Add(row.First)) << row.Name;
        EXPECT_FALSE(set.Add(row.Second)) << row.Name;
        EXPECT_EQ(set.Names(), TStrings{row.First}) << row.Name << ": the first spelling stays";
        EXPECT_TRUE(set.Contains(row.Second)) << row.Name;
        EXPECT_TRUE(set.Remove(row.Second)) << row.Name;
        EXPECT_EQ(set.Count(), 0u) << row.Name;
        EXPECT_FALSE(set.Remove(row.First)) << row.Name;
    }
}

TEST(ReservedNameSetTest, EveryNameIsFoundInAnyInsertionOrder) {
    TStrings names = {"",       "a",     "a-b",   "ab",       "b",    "characters", "maps",
                      "text",   "texts", "sound", "soundsfx", "_dbg", "1",          "9z",
                      "данные", "карты", "звуки", "ёлка",     "ель",  "я",          "zz"};
    std::mt19937 random(42);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(names.begin(), names.end(), random);
        TReservedNameSet set;
        for (const std::string& name : names) set.Add(name);
        ASSERT_EQ(set.Count(), names.size()) << "round " << round;
        for (const std::string& name : names) {
            EXPECT_TRUE(set.Contains(name)) << name << " in round " << round;
        }
        EXPECT_FALSE(set.Contains("c")) << "round " << round;
        EXPECT_FALSE(set.Contains("map")) << "round " << round;
        EXPECT_FALSE(set.Contains("ма")) << "round " << round;
    }
}

TEST(ReservedNameSetTest, RemovingKeepsTheRestFindable) {
    TReservedNameSet set;
    const TStrings names = {"maps", "text", "campaigns", "test", "gamemechanics", "карты"};
    for (const std::string& name : names) set.Add(name);
    for (const char* gone : {"MAPS", "Test", "campaigns"}) EXPECT_TRUE(set.Remove(gone)) << gone;
    for (const char* kept : {"TEXT", "GameMechanics", "КАРТЫ"}) {
        EXPECT_TRUE(set.Contains(kept)) << kept;
    }
    for (const char* gone : {"maps", "test", "campaigns"}) EXPECT_FALSE(set.Contains(gone)) << gone;
    set.Clear();
    EXPECT_FALSE(set.Contains("text"));
}

// Counts the comparisons the set asks of the platform.
class TCountingPlatform : public TPlatformWrapper {
  public:
    TCountingPlatform() : TPlatformWrapper(TPlatform::Default()) {}
    int CompareTextIgnoreCase(std::string_view a, std::string_view b) override {
        ++Comparisons;
        return TPlatformWrapper::CompareTextIgnoreCase(a, b);
    }
    int Comparisons = 0;
};

TEST(ReservedNameSetTest, ANameAskedAgainCostsNoComparison) {
    TCountingPlatform platform;
    TReservedNameSet set(platform);
    for (const char* name : {"ui", "text", "maps", "sounds", "карты"}) set.Add(name);
    const std::string* text = set.Lookup("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(set.Lookup("missing"), nullptr);
    EXPECT_FALSE(set.Add("UI"));
    platform.Comparisons = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(set.Lookup("text"), text);
        EXPECT_EQ(set.Lookup("missing"), nullptr);
        EXPECT_FALSE(set.Add("UI"));
        EXPECT_TRUE(set.Contains("UI"));
    }
    EXPECT_EQ(platform.Comparisons, 0);
}

TEST(ReservedNameSetTest, AnswersFollowEveryChange) {
    TCountingPlatform platform;
    TReservedNameSet set(platform);
    EXPECT_EQ(set.Lookup("Maps"), nullptr);
    EXPECT_TRUE(set.Add("maps"));
    ASSERT_NE(set.Lookup("Maps"), nullptr);
    EXPECT_EQ(*set.Lookup("Maps"), "maps");
    EXPECT_TRUE(set.Add("a"));
    EXPECT_TRUE(set.Add("z"));
    EXPECT_EQ(set.Names(), (TStrings{"a", "maps", "z"}));
    EXPECT_EQ(*set.Lookup("Maps"), "maps") << "its place moved";
    EXPECT_TRUE(set.Remove("A"));
    EXPECT_EQ(*set.Lookup("Maps"), "maps");
    EXPECT_FALSE(set.Contains("a"));
    EXPECT_TRUE(set.Add("b"));
    EXPECT_EQ(set.Names(), (TStrings{"b", "maps", "z"}));
    set.Clear();
    EXPECT_EQ(set.Lookup("Maps"), nullptr);
    EXPECT_FALSE(set.Contains("b"));
    EXPECT_TRUE(set.Add("MAPS"));
    EXPECT_EQ(*set.Lookup("maps"), "MAPS");
}

TEST(ReservedNameSetTest, CountlessDistinctNamesAreStillAnsweredRightly) {
    TReservedNameSet set;
    for (int i = 0; i < 1000; i += 2) set.Add(std::to_string(i) + "n");
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40000; ++i) {
            std::string name = std::to_string(i % 1000);
            name.append("n").append(static_cast<size_t>(i / 1000), 'x');
            EXPECT_EQ(set.Contains(name), i < 1000 && i % 2 == 0) << name;
        }
    }
}

// However many spellings come, each distinct name is stored once, where it stays while others
// come and go: the checker names what it added by those places and takes them back.
TEST(ReservedNameSetTest, EachDistinctNameIsKeptOnceInOnePlace) {
    struct TRow {
        const char* Name;
        size_t Names;  // added, in turn in three spellings
        size_t Distinct;
    };
    const TRow rows[] = {
        {"many equal names", 30000, 1},
        {"many distinct names", 30000, 30000},
    };
    for (const TRow& row : rows) {
        TReservedNameSet set;
        set.Add("Held");
        std::vector<const std::string*> places;
        for (size_t i = 0; i < row.Names; ++i) {
            std::string name = "Name" + std::to_string(i % row.Distinct);
            if (i % 3 == 1) name = "NAME" + name.substr(4);
            if (set.Add(name)) places.push_back(set.Lookup(name));
        }
        EXPECT_EQ(set.Count(), row.Distinct + 1) << row.Name;
        ASSERT_EQ(places.size(), row.Distinct) << row.Name;
        EXPECT_EQ(*set.Lookup("NAME0"), "Name0") << row.Name << ": the first spelling stays";
        for (const std::string* place : places) {
            EXPECT_EQ(set.Lookup(*place), place) << row.Name << ": " << *place << " moved";
        }
        for (const std::string* place : places) EXPECT_TRUE(set.Remove(std::string(*place)));
        EXPECT_EQ(set.Names(), TStrings{"Held"}) << row.Name;
    }
}

}  // namespace
