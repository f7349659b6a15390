// The checker on a realistic scale: collecting the reserved names from six official archives of
// 300,000 entries in all, and scanning a folder of 500 mod archives, some of them offending.
// Listing the same archives through the browser alone is the floor each is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "archive/AbZipKit.h"
#include "bench/BenchFiles.h"
#include "checker/URoTChecker.h"
#include "fixtures/ZipBuilder.h"
#include "tests/support/TempDir.h"

namespace {

struct TOfficialArchive {
    std::string_view Name;
    int Entries;
    int TopNames;  // distinct first components
};

// 300,000 entries; data.pak carries most of the game, the sound archives few top-level names.
constexpr TOfficialArchive Archives[] = {
    {OfficialArchiveNames[0], 60000, 120},  {OfficialArchiveNames[1], 20000, 30},
    {OfficialArchiveNames[2], 150000, 240}, {OfficialArchiveNames[3], 30000, 12},
    {OfficialArchiveNames[4], 15000, 8},    {OfficialArchiveNames[5], 25000, 40},
};

const char* const KnownTops[] = {
    "GameMechanics", "MapObjects", "Characters", "Effects",    "Text",       "UI",
    "Maps",          "Textures",   "Models",     "Sounds",     "Arenas",     "Scenes",
    "Icons",         "Cameras",    "Lights",     "Terrain",    "Animations", "Heroes",
    "Creatures",     "Spells",     "Artifacts",  "Towns",      "Dialogs",    "Campaigns",
    "_(AIGeometry)", "_(Model)",   "_(Texture)", "_(AnimSet)", "_(Effect)",  "_(Skeleton)",
    "_(Sound)",      "Test",       "Music",      "Speech",     "Movies",     "Fonts",
};

std::string TopName(int index) {
    constexpr int known = sizeof(KnownTops) / sizeof(KnownTops[0]);
    if (index < known) return KnownTops[index];
    return std::string(KnownTops[index % known]) + "_" + std::to_string(index / known);
}

// Entries sorted by path, as the game's archives keep them: one run per top-level name, with a
// directory entry at the head of each run and of every fortieth entry within it.
std::string BuildOfficial(const TOfficialArchive& archive, int firstTop) {
    std::vector<std::string> names;
    names.reserve(archive.Entries);
    for (int top = 0; top < archive.TopNames; ++top) {
        const std::string root = TopName(firstTop + top);
        const int count =
            archive.Entries / archive.TopNames + (top < archive.Entries % archive.TopNames ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            const std::string folder = root + "/Group" + std::to_string(i / 40) + "/";
            names.push_back(i % 40 == 0 ? folder : folder + "Item" + std::to_string(i) + ".xdb");
        }
    }
    std::sort(names.begin(), names.end());
    TZipBuilder builder;
    for (const std::string& name : names) builder.Add(name);
    return builder.Build().Bytes;
}

constexpr int ModArchives = 500;
constexpr int EntriesPerMod = 120;

// Every tenth archive offends, with its one reserved entry somewhere among its own.
std::string BuildMod(int index, std::mt19937& random) {
    std::vector<std::string> names;
    const std::string own = "Mod" + std::to_string(index);
    for (int i = 0; i < EntriesPerMod; ++i) {
        names.push_back((i % 3 == 0 ? "Maps/" : own + "/") + "File" + std::to_string(i) + ".xdb");
    }
    if (index % 10 == 0) {
        names[random() % names.size()] = "GameMechanics/RefTables/Patched.xdb";
    }
    TZipBuilder builder;
    for (const std::string& name : names) builder.Add(name);
    return builder.Build().Bytes;
}

std::string DataPath;  // with its trailing delimiter
std::string ModsPath;

void ListOfficialFloor(benchmark::State& state) {
    for (auto _ : state) {
        size_t total = 0;
        for (const TOfficialArchive& archive : Archives) {
            TAbZipKit kit;
            PrepareKit(kit);
            kit.SetFileName(DataPath + std::string(archive.Name));
            for (int i = 0; i < kit.ItemCount(); ++i) total += kit.ItemAt(i).FileName().size();
            kit.Close();
        }
        benchmark::DoNotOptimize(total);
    }
}

void CollectReservedNames(benchmark::State& state) {
    TRoTChecker checker;
    int lines = 0;
    checker.FOnLog = [&lines](const std::string&) { ++lines; };
    for (auto _ : state) checker.CollectReservedNames(DataPath);
    state.counters["reserved"] = static_cast<double>(checker.FReservedNames.Count());
    state.SetItemsProcessed(state.iterations() * 300000);
}

void ScanFolder(benchmark::State& state) {
    TRoTChecker checker;
    int lines = 0;
    checker.FOnLog = [&lines](const std::string&) { ++lines; };
    checker.CollectReservedNames(DataPath);
    size_t offending = 0;
    for (auto _ : state) {
        checker.FClosingList.clear();
        checker.ScanFolder(ModsPath);
        offending = checker.FClosingList.size();
    }
    state.counters["offending"] = static_cast<double>(offending);
    state.SetItemsProcessed(state.iterations() * ModArchives);
}

// The set built from 200,000 distinct names, in ascending (0) or descending (1) order: the
// order must not change the cost's growth.
void BuildNameSet(benchmark::State& state) {
    constexpr int Count = 200000;
    std::vector<std::string> names;
    names.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "name%07d", i);
        names.emplace_back(name);
    }
    if (state.range(0) == 1) std::reverse(names.begin(), names.end());
    for (auto _ : state) {
        TReservedNameSet set;
        for (const std::string& name : names) set.Add(name);
        benchmark::DoNotOptimize(set.Count());
    }
    state.SetItemsProcessed(state.iterations() * Count);
}

}  // namespace

int main(int argc, char** argv) {
    TTempDir dir;
    int firstTop = 0;
    for (const TOfficialArchive& archive : Archives) {
        dir.WriteFile(std::string(DataFolder) + "/" + std::string(archive.Name),
                      BuildOfficial(archive, firstTop));
        // Neighbouring archives share a few names, as data.pak and a2p1-data.pak do.
        firstTop += archive.TopNames - 5;
    }
    std::mt19937 random(7);
    for (int i = 0; i < ModArchives; ++i) {
        dir.WriteFile(std::string(UserModsFolder) + "/mod" + std::to_string(i) + ".h5u",
                      BuildMod(i, random));
    }
    TPlatform& platform = TPlatform::Default();
    DataPath = platform.FolderPrefix(InstallationFolder(platform, dir.Path(), DataFolder));
    ModsPath = InstallationFolder(platform, dir.Path(), UserModsFolder);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_ListOfficialFloor", ListOfficialFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CollectReservedNames", CollectReservedNames)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScanFolder", ScanFolder)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BuildNameSet/ascending", BuildNameSet)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BuildNameSet/descending", BuildNameSet)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.Time("BM_ListOfficialFloor");
    if (floor > 0) {
        std::printf("collection / listing floor: %.2f\n",
                    reporter.Time("BM_CollectReservedNames") / floor);
    }
    benchmark::Shutdown();
    return 0;
}
