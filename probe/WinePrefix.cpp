#include "probe/WinePrefix.h"

#include "probe/FileLookup.h"
#include "probe/ProbeTexts.h"
#include "probe/UHoMM5Locate.h"

namespace {

// A large prefix's system.reg runs to tens of megabytes; anything far beyond is not one.
constexpr size_t MaxRegistryFile = 256u << 20;

// The Windows locator's own rules, run against a prefix: its registry comes from the prefix's
// files and its folder test sees Windows paths through the prefix's drives.
class TPrefixPlatform : public TPlatformWrapper {
  public:
    TPrefixPlatform(TPlatform& target, std::string prefix, const TPrefixRegistry& registry)
        : TPlatformWrapper(target), FPrefix(std::move(prefix)), FRegistry(registry) {}

    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string& key,
                                              const std::string& name) override {
        return ReadPrefixValue(FRegistry, root, key, name);
    }

    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        const std::string mapped = MapPrefixPath(Target(), FPrefix, path);
        if (mapped.empty()) return TStatus(errPathNotFound);
        return Target().FileAttributes(mapped);
    }

  private:
    std::string FPrefix;
    const TPrefixRegistry& FRegistry;
};

}  // namespace

bool IsWinePrefix(TPlatform& platform, const std::string& folder) {
    // Wine writes these names itself, in lower case.
    return platform.FileExists(platform.AppendName(folder, "system.reg")) &&
           platform.FileExists(platform.AppendName(folder, "user.reg"));
}

std::optional<TPrefixRegistry> ReadPrefixRegistry(TPlatform& platform, const std::string& folder,
                                                  std::string* failure, TLanguage language) {
    std::string why;
    auto systemText = ReadWholeFile(platform, platform.AppendName(folder, "system.reg"),
                                    MaxRegistryFile, &why, language);
    // The hive keeps the text it was given: moved, never copied.
    auto system = systemText ? ParseRegFile(std::move(*systemText)) : std::nullopt;
    if (!system) {
        if (failure != nullptr) {
            *failure =
                "system.reg: " + (systemText ? ProbeTexts::NotWineRegistry.In(language) : why);
        }
        return std::nullopt;
    }
    TPrefixRegistry registry;
    registry.System = std::move(*system);
    if (auto userText =
            ReadWholeFile(platform, platform.AppendName(folder, "user.reg"), MaxRegistryFile)) {
        registry.User = ParseRegFile(std::move(*userText));
    }
    return registry;
}

std::string MapPrefixPath(TPlatform& platform, const std::string& prefix,
                          const std::string& windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':') return std::string();
    const char letter = windowsPath[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        return std::string();
    }
    const std::string link =
        ResolveIgnoringCase(platform, prefix, std::string("dosdevices/") + letter + ":");
    if (link.empty()) return std::string();
    const std::string drive = platform.RealPath(link);
    if (drive.empty() || !platform.DirectoryExists(drive)) return std::string();

    // Windows takes "." and ".." out of a path before it looks at the disk.
    std::vector<std::string> names;
    size_t start = 2;
    while (start <= windowsPath.size()) {
        size_t end = windowsPath.find_first_of("\\/", start);
        if (end == std::string::npos) end = windowsPath.size();
        const std::string name = windowsPath.substr(start, end - start);
        start = end + 1;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
    }
    std::string relative;
    for (const std::string& name : names) relative += name + "/";
    std::string path = ResolveIgnoringCase(platform, drive, relative);
    if (path.empty()) return std::string();
    const char last = windowsPath.back();
    if ((last == '\\' || last == '/') && !names.empty()) path += platform.PathDelimiter();
    return path;
}

TPrefixSearch SearchWinePrefix(const std::string& prefix, TLanguage language,
                               TPlatform& platform) noexcept {
    TPrefixSearch search;
    try {
        const auto registry = ReadPrefixRegistry(platform, prefix, &search.Nothing, language);
        if (!registry) return search;
        TPrefixPlatform view(platform, prefix, *registry);
        const std::string byAssociation = LocateByFileAssociation(view);
        if (!byAssociation.empty()) {
            search.Finds.push_back(
                {MapPrefixPath(platform, prefix, byAssociation), "file-association"});
        }
        const std::string byAppPaths = LocateByAppPaths(view);
        if (!byAppPaths.empty()) {
            search.Finds.push_back({MapPrefixPath(platform, prefix, byAppPaths), "app-paths"});
        }
        if (search.Finds.empty()) search.Nothing = LocateFailureText(language, view);
    } catch (...) {
        // A probe answers; it never fails. What was found before the failure stands.
        if (search.Finds.empty() && search.Nothing.empty())
            search.Nothing = ProbeTexts::Unreadable.In(language);
    }
    return search;
}

std::vector<TPrefixFind> LocateInWinePrefix(const std::string& prefix,
                                            TPlatform& platform) noexcept {
    // The finds are folders: no word of them depends on the language.
    return SearchWinePrefix(prefix, lgEnglish, platform).Finds;
}
