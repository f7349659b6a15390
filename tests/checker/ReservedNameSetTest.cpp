// The reserved name set on its own: one copy of each name whatever its case, Cyrillic included,
// and an order that every lookup can rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checker/ReservedNameSet.h"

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

}  // namespace
