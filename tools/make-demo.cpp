// make-demo [options] FOLDER: writes a game installation to try the checker on.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/DemoInstallation.h"

namespace {

constexpr const char* Usage =
    "usage: make-demo [options] FOLDER\n"
    "\n"
    "Writes a Heroes of Might and Magic V installation with the RoT modification and a mix of\n"
    "other mods into FOLDER, to try rot-check on.\n"
    "\n"
    "  --layout mixed|small|clean   what lies beside the game's own files (default mixed)\n"
    "  --profiles NAME,NAME|none    profile files to write (default all three editions')\n"
    "  --exe-version A.B.C.D|none   the executable's file version (default 3.1.0.0)\n"
    "  --no-exe, --no-map, --no-mod leave out the executable or the modification's files\n"
    "  --official-entries N         entries of the six official archives in all\n"
    "  --interleave-official N      N top-level names in the official archives, each entry\n"
    "                               under another name than the one before\n"
    "  --extra-mods N               further mod archives in UserMODs\n"
    "  --no-official NAME,...|all   leave out official archives of data\n"
    "  --truncate-official NAME,... cut official archives short (\"all\" for the six)\n"
    "  --not-zip-official NAME,...  write official archives as plain text\n";

bool ParseVersion(const std::string& text, TVersionQuad& version) {
    unsigned parts[4];
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                    &tail) != 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 0xFFFF) return false;
        version[i] = static_cast<uint16_t>(parts[i]);
    }
    return true;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    if (text == "none") return items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool ParseLayout(const std::string& text, TDemoOptions& options) {
    constexpr std::pair<const char*, TDemoLayout> Layouts[] = {
        {"mixed", dlMixed}, {"small", dlSmall}, {"clean", dlClean}};
    for (const auto& [name, layout] : Layouts) {
        if (text == name) {
            options.Layout = layout;
            return true;
        }
    }
    return false;
}

// "A.B.C.D", or "none" for an executable without a version.
bool ParseExecutableVersion(const std::string& text, TDemoOptions& options) {
    TVersionQuad version{};
    if (text == "none") {
        options.ExecutableVersion.reset();
        return true;
    }
    if (!ParseVersion(text, version)) return false;
    options.ExecutableVersion = version;
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "make-demo: %s\n%s", message.c_str(), Usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    TDemoOptions options;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--layout" && hasValue) {
            const std::string layout = argv[++i];
            if (!ParseLayout(layout, options)) return Fail("unknown layout " + layout);
        } else if (arg == "--profiles" && hasValue) {
            options.ProfileFiles = SplitList(argv[++i]);
        } else if (arg == "--exe-version" && hasValue) {
            const std::string text = argv[++i];
            if (!ParseExecutableVersion(text, options)) return Fail("not a version: " + text);
        } else if (arg == "--no-exe") {
            options.Executable = false;
        } else if (arg == "--no-map") {
            options.MapFile = false;
        } else if (arg == "--no-mod") {
            options.ModFile = false;
        } else if (arg == "--official-entries" && hasValue) {
            options.OfficialEntries = std::atoi(argv[++i]);
        } else if (arg == "--interleave-official" && hasValue) {
            options.InterleaveOfficial = std::atoi(argv[++i]);
        } else if (arg == "--extra-mods" && hasValue) {
            options.ExtraMods = std::atoi(argv[++i]);
        } else if (arg == "--no-official" && hasValue) {
            options.MissingOfficial = SplitList(argv[++i]);
        } else if (arg == "--truncate-official" && hasValue) {
            options.TruncatedOfficial = SplitList(argv[++i]);
        } else if (arg == "--not-zip-official" && hasValue) {
            options.NotZipOfficial = SplitList(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Fail("unexpected argument " + arg);
        }
    }
    if (folder.empty()) return Fail("no FOLDER given");
    try {
        WriteDemoInstallation(folder, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
