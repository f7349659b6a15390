// A whole check of an installation whose archives come from the input: an official archive,
// mods and a map, beside the profile, the executable and the modification's own files.
#include "actions/CheckRun.h"
#include "fixtures/PeBuilder.h"
#include "fixtures/ZipBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "tests/support/InstallationRootOf.h"
#include "tests/support/MemPlatform.h"

namespace {

// Where the parts of the input go, relative to the installation root.
const char* const ArchivePlaces[] = {"data/data.pak",      "data/texts.pak", "UserMODs/a.h5u",
                                     "UserMODs/Sub/b.pak", "Maps/c.h5m",     "UserCampaigns/d.h5c"};

// The entries get names and no data of their own here, since these seeds vary only in what their
// archives list.
std::string ZipOf(std::initializer_list<const char*> names) {
    TZipBuilder builder;
    for (const char* name : names) builder.Add(name);
    return builder.Build().Bytes;
}

}  // namespace

// Part n of a seed becomes the file at ArchivePlaces[n], so the order matters: in the first seed
// the two leading archives are the official ones under data, and the other four are mods and a
// map.
std::vector<std::string> FuzzSeeds() {
    return {
        JoinParts({ZipOf({"GameMechanics/a.xdb", "UI/b.xdb", "Text/"}), ZipOf({"Text/t.txt"}),
                   ZipOf({"Mine/a.xdb"}), ZipOf({"UI/b.xdb"}), ZipOf({"Maps/m/map.xdb"}),
                   ZipOf({"test/x.xdb"})}),
        JoinParts({ZipOf({"GAMEMECHANICS/A.XDB"}), ZipOf({"text/T.TXT"}),
                   ZipOf({"gamemechanics\\a.xdb"}), "not an archive", ""}),
    };
}

void FuzzOne(std::string_view data) {
    TMemPlatform platform;
    const char delimiter = platform.PathDelimiter();
    const std::string root = platform.PathOf("HoMM5");
    // Takes its argument by value, because it rewrites each '/' to the platform's delimiter in
    // place.
    auto path = [&](std::string relative) {
        for (char& c : relative) {
            if (c == '/') c = delimiter;
        }
        return root + delimiter + relative;
    };
    // Parents come before their sub-folders. The empty name stands for the root itself, which path
    // would return with a trailing delimiter.
    for (const char* folder :
         {"", "profiles", "bin", "data", "UserMODs", "UserMODs/Sub", "Maps", "UserCampaigns"}) {
        platform.AddFolder(*folder ? path(folder) : root);
    }
    // Built once: the same for every input.
    static const std::string executable = TPeBuilder().FileVersion({3, 1, 0, 0}).Build().Bytes;
    static const std::string map = ZipOf({"Maps/Realm/map.xdb"});
    static const std::string mod = ZipOf({"GameMechanics/rot.xdb"});
    platform.AddFile(path("profiles/autoexec_a2.cfg"), "text");
    platform.AddFile(path("bin/H5_Game.exe"), executable);
    platform.AddFile(path("Maps/Realm_of_Tirash.h5m"), map);
    platform.AddFile(path("UserMODs/RoT_MOD.h5u"), mod);
    // The cap is the number of places, so i stays inside ArchivePlaces and the last part keeps any
    // further separators. An input of two parts fills only data/data.pak and data/texts.pak.
    const std::vector<std::string_view> parts = SplitParts(data, std::size(ArchivePlaces));
    for (size_t i = 0; i < parts.size(); ++i) {
        platform.AddFile(path(ArchivePlaces[i]), std::string(parts[i]));
    }

    TSilentOutput frontEnd;
    TCheckRun run(frontEnd, platform);
    run.Button1Click(InstallationRootOf(root, platform));
    // run is still alive here, so the check itself must have closed its files; its destructor
    // cannot hide one left open.
    FuzzCheck(platform.OpenFiles == 0, "a file stays open");
    FuzzCheck(platform.OpenSearches == 0, "a folder search stays open");
}
