#include "tests/support/DemoInstallation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "probe/InstallationLayout.h"
#include "tests/support/ZipBuilder.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An archive whose entries are the given names, each with a line of content.
std::string Archive(std::initializer_list<std::string> names) {
    TZipBuilder builder;
    for (const std::string& name : names) builder.Add(name, "content of " + name + "\n");
    return builder.Build().Bytes;
}

struct TOfficialArchive {
    std::string_view Name;
    int Weight;  // share of the entries, in tenths
    std::initializer_list<const char*> TopLevel;
};

// Top-level folders as the game's archives have them; "Maps", "test" and "Campaigns" are ones
// that mods may use all the same.
const TOfficialArchive OfficialArchives[] = {
    {OfficialArchiveNames[0], 2, {"GameMechanics", "MapObjects", "Characters", "Effects", "UI"}},
    {OfficialArchiveNames[1], 1, {"Text", "Dialogs"}},
    {OfficialArchiveNames[2],
     4,
     {"GameMechanics", "Textures", "UI", "Maps", "Campaigns", "scripts", "test"}},
    {OfficialArchiveNames[3], 1, {"Sounds", "Music"}},
    {OfficialArchiveNames[4], 1, {"SoundFX"}},
    {OfficialArchiveNames[5], 1, {"Text", "Maps"}},
};

std::string OfficialArchive(const TOfficialArchive& archive, int entries) {
    TZipBuilder builder;
    const std::vector<const char*> tops(archive.TopLevel);
    // Entries come grouped by folder, as archivers write them.
    const int perTop = std::max(1, entries / static_cast<int>(tops.size()));
    for (const char* top : tops) {
        builder.Add(std::string(top) + "/", "");
        for (int i = 0; i < perTop; ++i) {
            builder.Add(std::string(top) + "/Group" + std::to_string(i % 40) + "/item" +
                            std::to_string(i) + ".xdb",
                        "");
        }
    }
    return builder.Build().Bytes;
}

bool Names(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& listed) {
        return listed == name || listed == "all";
    });
}

std::string ExecutableWith(const std::optional<TVersionQuad>& version) {
    TPeBuilder builder;
    if (version) {
        builder.FileVersion(*version).ProductVersion(*version);
    } else {
        builder.WithoutVersionResource();
    }
    return builder.Build().Bytes;
}

}  // namespace

void WriteDemoInstallation(const std::string& folder, const TDemoOptions& options) {
    const fs::path root(folder);
    fs::create_directories(root);
    for (const std::string& profile : options.ProfileFiles) {
        WriteFile(root / ProfilesFolder / profile, "setvar dummy = 1\n");
    }
    if (options.Executable) {
        WriteFile(root / GameExecutable.Folder / GameExecutable.Name,
                  ExecutableWith(options.ExecutableVersion));
    }
    const int officialEntries = options.OfficialEntries > 0 ? options.OfficialEntries : 3000;
    for (const TOfficialArchive& archive : OfficialArchives) {
        if (Names(options.MissingOfficial, archive.Name)) continue;
        std::string bytes = OfficialArchive(archive, officialEntries * archive.Weight / 10);
        // Cut where the directory runs: its end record is gone.
        if (Names(options.TruncatedOfficial, archive.Name)) bytes.resize(bytes.size() * 3 / 4);
        if (Names(options.NotZipOfficial, archive.Name)) bytes = "not an archive at all\n";
        WriteFile(root / DataFolder / archive.Name, bytes);
    }
    const TInstallationFile& map = ModFilePaths[0];
    const TInstallationFile& mod = ModFilePaths[1];
    if (options.MapFile) {
        WriteFile(root / map.Folder / map.Name,
                  Archive({"Maps/Multiplayer/Realm_of_Tirash/map.xdb",
                           "Maps/Multiplayer/Realm_of_Tirash/map-tag.xdb"}));
    }
    if (options.ModFile) {
        // The modification changes the game's own folders; being its own file, it is passed over.
        WriteFile(root / mod.Folder / mod.Name,
                  Archive({"GameMechanics/RefTables/Heroes.xdb", "Text/RoT/intro.txt"}));
    }
    fs::create_directories(root / UserCampaignsFolder);

    const std::string cleanMod =
        Archive({"MyPortraits/", "MyPortraits/hero1.dds", "Maps/Extra/notes.xdb"});
    const std::string offendingMod =
        Archive({"BalanceFix/readme.txt", "GameMechanics/Creature/Creatures/Haven/Angel.xdb"});
    const std::string campaign = Archive({"Campaigns/Legends/C1M1/map.xdb"});
    switch (options.Layout) {
        case dlSmall:
            WriteFile(root / DataFolder / "Mod.pak", Archive({"UI/Mod/panel.xdb"}));
            WriteFile(root / UserModsFolder / "Clean.h5u", cleanMod);
            fs::create_directories(root / MapsFolder / "Text");
            WriteFile(root / UserCampaignsFolder / "Campaign.h5c", "not an archive at all\n");
            break;
        case dlClean:
            WriteFile(root / UserModsFolder / "NewHeroPortraits.h5u", cleanMod);
            WriteFile(root / MapsFolder / "Duel.h5m", Archive({"Maps/Multiplayer/Duel/map.xdb"}));
            WriteFile(root / UserCampaignsFolder / "Legends.h5c", campaign);
            break;
        case dlMixed:
            WriteFile(root / DataFolder / "HeroesRebalance.pak",
                      Archive({"Rebalance/", "Rebalance/notes.txt", "GameMechanics/Spell.xdb"}));
            WriteFile(root / DataFolder / "readme.txt", "How to install the mods.\n");
            fs::create_directories(root / DataFolder / "Text");
            fs::create_directories(root / DataFolder / "backup");
            WriteFile(root / UserModsFolder / "NewHeroPortraits.h5u", cleanMod);
            WriteFile(root / UserModsFolder / "BalanceFix.H5U", offendingMod);
            WriteFile(root / UserModsFolder / "Broken.h5u",
                      "this text file only looks like a mod\n");
            WriteFile(root / UserModsFolder / "install.txt", "Copy the mods here.\n");
            fs::create_directories(root / UserModsFolder / "OldMods");
            WriteFile(root / MapsFolder / "Duel.h5m", Archive({"Maps/Multiplayer/Duel/map.xdb"}));
            WriteFile(root / MapsFolder / "notes", "a file without an extension\n");
            WriteFile(root / UserCampaignsFolder / "Legends.h5c", campaign);
            fs::create_directories(root / UserCampaignsFolder / " Saves");
            break;
    }

    for (int i = 0; i < options.ExtraMods; ++i) {
        TZipBuilder builder;
        const std::string name = "Mod" + std::to_string(1000 + i).substr(1);
        for (int entry = 0; entry < 200; ++entry) {
            builder.Add(name + "/Textures/t" + std::to_string(entry) + ".dds", "");
        }
        // Every tenth mod ends with an entry under a reserved name, found only at its end.
        if (i % 10 == 9) builder.Add("UI/" + name + "/panel.xdb", "");
        WriteFile(root / UserModsFolder / (name + ".h5u"), builder.Build().Bytes);
    }
}
