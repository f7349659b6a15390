#include "probe/InstallationSearch.h"

#include <set>

#include "game/InstallationLayout.h"
#include "game/InstallationRoot.h"
#include "platform/Utf8.h"
#include "probe/FileLookup.h"
#include "probe/ProbeTexts.h"
#include "probe/UHoMM5Locate.h"
#include "probe/VdfFile.h"
#include "probe/WinePrefix.h"

namespace {

// Where each Steam client keeps its list of libraries, under the home folder: the native
// client's two homes, then Flatpak's.
constexpr const char* SteamRoots[] = {
    ".steam/steam",
    ".local/share/Steam",
    ".var/app/com.valvesoftware.Steam/data/Steam",
};
constexpr size_t MaxLibraryList = 16u << 20;

// The two registry keys the Windows lookups read.
constexpr const char* FileAssociationKey = "HKEY_CLASSES_ROOT\\h5c_auto_file\\shell\\open\\command";
constexpr const char* AppPathsKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\H5_Game.exe";

class TSearcher {
  public:
    TSearcher(TPlatform& platform, TLanguage language)
        : FPlatform(platform), FLanguage(language), FHome(platform.HomeFolder()) {}

    TInstallationSearch Run() {
        if (FPlatform.IsWindows()) {
            SearchRegistry();
            return std::move(FResult);
        }
        const std::string winePrefix = FPlatform.EnvironmentVariable("WINEPREFIX");
        if (winePrefix.empty()) {
            Place("$WINEPREFIX", ProbeTexts::NotSet.In(FLanguage));
        } else {
            SearchPrefix(winePrefix, "wine-prefix", true);
        }
        if (!FHome.empty()) SearchPrefix(Home(".wine"), "wine-prefix", true);

        const std::vector<std::string> libraries = SteamLibraries();
        for (const std::string& library : libraries) SearchLibrary(library);
        for (const std::string& library : libraries) {
            const std::string compat =
                ResolveIgnoringCase(FPlatform, library, "steamapps/compatdata");
            if (compat.empty()) continue;
            for (const std::string& name : FolderNames(FPlatform, compat)) {
                const std::string pfx = Join(Join(compat, name), "pfx");
                if (IsWinePrefix(FPlatform, pfx)) SearchPrefix(pfx, "proton-prefix", false);
            }
        }
        if (!FHome.empty()) {
            SearchPrefixFolder(Home("Games"), "lutris-prefix");
            SearchPrefixFolder(Home(".local/share/bottles/bottles"), "bottles-prefix");
        }
        if (FHome.empty()) {
            Place(ProbeTexts::HomeFolder.In(FLanguage), ProbeTexts::Unknown.In(FLanguage));
        }
        return std::move(FResult);
    }

  private:
    void SearchRegistry() {
        Add(LocateByFileAssociation(FPlatform), ProbeTexts::FileAssociationSource);
        Add(LocateByAppPaths(FPlatform), ProbeTexts::AppPathsSource);
        Place(ProbeTexts::RegistryPlaces.Filled(FLanguage, {FileAssociationKey, AppPathsKey}),
              LocateFailureText(FLanguage, FPlatform));
    }

    // A prefix is searched once, however many ways lead to it.
    void SearchPrefix(const std::string& prefix, const std::string& kind, bool tellMissing) {
        const std::string shown = kind + " " + Tilde(prefix);
        if (!IsWinePrefix(FPlatform, prefix)) {
            if (tellMissing) Place(shown, ProbeTexts::NoWinePrefix.In(FLanguage));
            return;
        }
        if (!FPrefixes.insert(Identity(prefix)).second) return;
        const TPrefixSearch search = SearchWinePrefix(prefix, FLanguage, FPlatform);
        for (const TPrefixFind& find : search.Finds)
            Add(find.Folder, shown + " " + find.Lookup, prefix);
        Place(shown, search.Nothing);
    }

    void SearchPrefixFolder(const std::string& folder, const std::string& kind) {
        int prefixes = 0;
        for (const std::string& name : FolderNames(FPlatform, folder)) {
            const std::string prefix = Join(folder, name);
            if (!IsWinePrefix(FPlatform, prefix)) continue;
            ++prefixes;
            SearchPrefix(prefix, kind, false);
        }
        if (prefixes == 0)
            Place(kind + " " + Tilde(folder) + "/*", ProbeTexts::NoPrefixes.In(FLanguage));
    }

    // The libraries each client's list names, then its own folder; each library once.
    std::vector<std::string> SteamLibraries() {
        std::vector<std::string> libraries;
        std::set<std::string> seen;
        auto addLibrary = [&](const std::string& library) {
            if (FPlatform.DirectoryExists(library) && seen.insert(Identity(library)).second) {
                libraries.push_back(library);
            }
        };
        for (const char* root : SteamRoots) {
            if (FHome.empty()) break;
            const std::string steam = Home(root);
            const std::string list = Join(steam, "steamapps/libraryfolders.vdf");
            std::string failure;
            const auto text = ReadWholeFile(FPlatform, list, MaxLibraryList, &failure, FLanguage);
            if (!text) {
                Place(ProbeTexts::SteamLibraryList.Filled(FLanguage, {Tilde(list)}), failure);
                continue;
            }
            // The list names the client's own folder too, spelled as Steam knows it.
            const auto listed = SteamLibraryFolders(*text);
            if (!listed) {
                Place(ProbeTexts::SteamLibraryList.Filled(FLanguage, {Tilde(list)}),
                      ProbeTexts::NotLibraryList.In(FLanguage));
            } else {
                for (const std::string& library : *listed) addLibrary(library);
            }
            addLibrary(steam);
        }
        return libraries;
    }

    void SearchLibrary(const std::string& library) {
        const std::string source = "steam-library " + Tilde(library);
        const std::string common = ResolveIgnoringCase(FPlatform, library, "steamapps/common");
        if (common.empty()) {
            Place(source, ProbeTexts::NoSteamCommon.In(FLanguage));
            return;
        }
        bool any = false;
        for (const std::string& name : FolderNames(FPlatform, common)) {
            const std::string game = Join(common, name);
            if (FPlatform.FileExists(InstallationFile(FPlatform, game, GameExecutable))) {
                Add(game, source);
                any = true;
            }
        }
        Place(source, any ? "" : ProbeTexts::NoSteamGame.In(FLanguage));
    }

    void Place(const std::string& where, const std::string& nothing) {
        FResult.Places.push_back({where, nothing});
    }

    // Two folders that lead to one installation root are one installation.
    void Add(const std::string& folder, const std::string& source,
             const std::string& prefix = std::string()) {
        if (folder.empty()) return;
        const TRootChoice choice = ChooseInstallationRoot(folder, FPlatform, FLanguage);
        if (!FInstallations.insert(Identity(choice.Root.Text())).second) return;
        FResult.Found.push_back({folder, source, prefix});
    }

    std::string Identity(const std::string& path) {
        const std::string real = FPlatform.RealPath(path);
        return real.empty() ? path : real;
    }

    std::string Join(const std::string& folder, const std::string& name) {
        return FPlatform.AppendName(folder, name);
    }

    std::string Home(const std::string& relative) { return Join(FHome, relative); }

    // A path under the home folder as "~/...", as people write it.
    std::string Tilde(const std::string& path) {
        if (FHome.empty() || FHome == "/") return path;
        if (path == FHome) return "~";
        const bool under = path.size() > FHome.size() && path[FHome.size()] == '/' &&
                           path.compare(0, FHome.size(), FHome) == 0;
        if (!under) return path;
        std::string shown(1, '~');
        shown.append(path, FHome.size(), std::string::npos);
        return shown;
    }

    TPlatform& FPlatform;
    TLanguage FLanguage;
    std::string FHome;
    TInstallationSearch FResult;
    std::set<std::string> FPrefixes;
    std::set<std::string> FInstallations;
};

}  // namespace

TInstallationSearch SearchInstallations(TLanguage language, TPlatform& platform) {
    return TSearcher(platform, language).Run();
}
