#include "app/CommandLine.h"

#include <memory>

#include "app/CheckRun.h"
#include "platform/AsciiCase.h"
#include "platform/InstallationLayout.h"
#include "probe/UHoMM5Locate.h"

namespace {

constexpr const char* Usage =
    "usage: rot-check [OPTION]... [FOLDER]\n"
    "       rot-check --list\n"
    "       rot-check --mods [--game FOLDER | --names-from LIST] FILE...\n"
    "       rot-check --reserved-names [FOLDER]\n"
    "\n"
    "Checks whether the Heroes of Might and Magic V installation in FOLDER suits the\n"
    "modification RoT, and prints the check's log line by line.\n"
    "Without FOLDER the first installation found is checked: on Windows the one the\n"
    "game's installer registered; on Linux one in a Wine prefix or a Steam library.\n"
    "\n"
    "  -e, --explain     after each gate, verdict and closing line, one indented line\n"
    "                    saying why\n"
    "      --lang ru|en  the language of the log (default ru, as in the window)\n"
    "      --json        print one JSON report instead of the log\n"
    "      --list        print every installation found, a tab and where it was found\n"
    "      --mods FILE...  judge archives before they are installed (any name; '-' reads\n"
    "                    names from stdin, one a line) against the reserved names of the\n"
    "                    installation found, of --game FOLDER, or of --names-from LIST;\n"
    "                    one verdict line and its reason per file; exit 1 when one offends\n"
    "      --reserved-names  print the reserved names of the installation, one a line,\n"
    "                    after '#' comments saying where they came from (a LIST file)\n"
    "      --set-aside   check, move each offending archive lying directly in data,\n"
    "                    UserMODs, Maps or UserCampaigns to\n"
    "                    FOLDER/RoT-set-aside/DATE-TIME/<folder>/, then check again\n"
    "  -n, --dry-run     with --set-aside: print what would move, move nothing\n"
    "      --restore     move the files of the last set back where they came from;\n"
    "                    a file found there again is never overwritten\n"
    "  -h, --help        print this help\n"
    "  -V, --version     print the version\n"
    "\n"
    "Marks in the log, one line for each archive, file and sub-folder found in data,\n"
    "UserMODs, Maps and UserCampaigns:\n"
    "  [!!!]  offending: an archive holds files under a top-level name that the game's\n"
    "         own archives use (GameMechanics, Text, UI ...), so it would replace the\n"
    "         game's files under RoT; or a sub-folder bears such a name. An offending\n"
    "         archive fails the check: remove it from the installation (or move it out\n"
    "         of these folders) and check again. Move an offending sub-folder away too.\n"
    "  [???]  questionable: anything else found there (an archive without such names,\n"
    "         one that could not be read, a plain file, another sub-folder). It does not\n"
    "         fail the check; look at it if you do not know where it came from.\n"
    "The check also fails when the game's edition or version does not suit RoT, when\n"
    "RoT's own files are missing, when a scanned folder cannot be listed, or when the\n"
    "game's official archives in data are damaged or missing, since then no mod can be\n"
    "vouched for. The six official archives (data.pak, texts.pak ...) are the game's\n"
    "own files: on the closing list they carry a note; repair the game (reinstall it\n"
    "or verify its files), never remove them.\n"
    "\n"
    "The check itself only reads. --set-aside and --restore are the only options that\n"
    "change anything: they rename files within the installation's volume (never copy,\n"
    "never overwrite), journal every move in the set's journal.txt before making it,\n"
    "and never touch the six official archives, RoT's own files or sub-folders. After\n"
    "an interrupted run, --restore brings the tree back.\n"
    "\n"
    "Exit status: 0 the check passed, 1 it failed, 2 a usage error, an unusable FOLDER,\n"
    "no installation found, or output that could not be written. --set-aside gives the\n"
    "second check's status, or 2 when a move failed; --restore 0 when every file went\n"
    "back, 2 otherwise.\n";

// One option: its names, whether it takes a value, and what it sets. Answers a usage error's
// text, or nothing.
struct TOption {
    const char* Long;
    char Short;
    bool TakesValue;
    std::string (*Apply)(TCommandLine& line, const std::string& value);
};

const TOption Options[] = {
    {"explain", 'e', false,
     [](TCommandLine& line, const std::string&) {
         line.Explain = true;
         return std::string();
     }},
    {"lang", 0, true,
     [](TCommandLine& line, const std::string& value) {
         // Language codes are written in either case ("EN", "Ru").
         const std::string code = LowerAscii(value);
         if (code == "ru") {
             line.Language = lgRussian;
         } else if (code == "en") {
             line.Language = lgEnglish;
         } else {
             return "--lang takes ru or en, not '" + value + "'";
         }
         return std::string();
     }},
    {"mods", 0, false,
     [](TCommandLine& line, const std::string&) {
         line.Mods = true;
         return std::string();
     }},
    {"game", 0, true,
     [](TCommandLine& line, const std::string& value) {
         line.Game = value;
         line.HaveGame = true;
         return value.empty() ? std::string("--game needs a FOLDER") : std::string();
     }},
    {"names-from", 0, true,
     [](TCommandLine& line, const std::string& value) {
         line.NamesFrom = value;
         line.HaveNamesFrom = true;
         return value.empty() ? std::string("--names-from needs a LIST") : std::string();
     }},
    {"reserved-names", 0, false,
     [](TCommandLine& line, const std::string&) {
         line.ReservedNames = true;
         return std::string();
     }},
    {"json", 0, false,
     [](TCommandLine& line, const std::string&) {
         line.Json = true;
         return std::string();
     }},
    {"list", 0, false,
     [](TCommandLine& line, const std::string&) {
         line.List = true;
         return std::string();
     }},
    {"set-aside", 0, false,
     [](TCommandLine& line, const std::string&) {
         line.SetAside = true;
         return std::string();
     }},
    {"restore", 0, false,
     [](TCommandLine& line, const std::string&) {
         line.Restore = true;
         return std::string();
     }},
    {"dry-run", 'n', false,
     [](TCommandLine& line, const std::string&) {
         line.DryRun = true;
         return std::string();
     }},
    {"help", 'h', false,
     [](TCommandLine& line, const std::string&) {
         line.Help = true;
         return std::string();
     }},
    {"version", 'V', false,
     [](TCommandLine& line, const std::string&) {
         line.Version = true;
         return std::string();
     }},
};

const TOption* FindOption(const std::string& argument, std::string& value, bool& hasValue) {
    hasValue = false;
    if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
        for (const TOption& option : Options) {
            if (option.Short != 0 && option.Short == argument[1]) return &option;
        }
        return nullptr;
    }
    if (argument.rfind("--", 0) != 0) return nullptr;
    std::string name = argument.substr(2);
    const size_t equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        hasValue = true;
        name.erase(equals);
    }
    for (const TOption& option : Options) {
        if (name == option.Long) return &option;
    }
    return nullptr;
}

// FILEs with --mods, else one FOLDER; and the options that only go with others.
template <typename TFail>
void TakeOperands(TCommandLine& line, const std::vector<std::string>& operands, TFail&& fail) {
    const char* what = line.Mods ? "FILE" : "FOLDER";
    for (const std::string& operand : operands) {
        if (operand.empty()) fail(std::string(what) + " is empty");
    }
    if (line.Mods) {
        line.Files = operands;
        if (operands.empty()) fail("--mods needs at least one FILE ('-' reads them from stdin)");
    } else if (!operands.empty()) {
        if (operands.size() > 1) fail("only one FOLDER may be given");
        line.Folder = operands.front();
        line.HaveFolder = true;
    }
    if ((line.HaveGame || line.HaveNamesFrom) && !line.Mods) {
        fail(std::string(line.HaveGame ? "--game" : "--names-from") + " goes with --mods");
    }
    if (line.HaveGame && line.HaveNamesFrom) fail("--game and --names-from exclude each other");
    if (line.Mods && line.ReservedNames) fail("--mods and --reserved-names exclude each other");
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    auto fail = [&](const std::string& error) {
        if (line.Error.empty()) line.Error = error;
    };
    bool optionsEnded = false;
    std::vector<std::string> operands;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
            continue;
        }
        std::string value;
        bool hasValue = false;
        const TOption* option = FindOption(argument, value, hasValue);
        if (option == nullptr) {
            fail("unknown option '" + argument + "'");
        } else if (option->TakesValue && !hasValue && i + 1 >= arguments.size()) {
            fail("option '--" + std::string(option->Long) + "' needs a value");
        } else if (!option->TakesValue && hasValue) {
            fail("option '--" + std::string(option->Long) + "' takes no value");
        } else {
            if (option->TakesValue && !hasValue) value = arguments[++i];
            fail(option->Apply(line, value));
        }
    }
    TakeOperands(line, operands, fail);
    return line;
}

const char* UsageText() { return Usage; }

std::string UnusableFolderText(const std::string& folder, TPlatform& platform) {
    const TResult<TFileAttributes> attributes = platform.FileAttributes(folder);
    if (!attributes.IsOk()) return attributes.Status().Message(platform);
    // What the system says when a file stands where a folder is wanted.
    if (!attributes->IsDirectory()) return TStatus(errDirectoryName).Message(platform);
    const TStatus search = platform.FindFirst(platform.AppendName(folder, "*")).Status();
    // An empty folder finds nothing, which is no error; the check then says what is missing.
    if (!search.IsOk() && search.Code() != errFileNotFound && search.Code() != errNoMoreFiles) {
        return search.Message(platform);
    }
    return "";
}

TFolderChoice ChooseInstallationRoot(const std::string& folder, TPlatform& platform) {
    TFolderChoice choice;
    choice.Folder = folder;
    const char delimiter = platform.PathDelimiter();
    // No Windows name holds a quote, so it can only be the escaped closing one.
    if (delimiter == '\\' && choice.Folder.size() > 1 && choice.Folder.back() == '"') {
        choice.Folder.pop_back();
    }
    // Said once here rather than as an unread archive after another.
    if (!platform.IsFullPath(choice.Folder)) {
        const TResult<std::string> current = platform.CurrentFolder();
        if (!current.IsOk()) {
            choice.Error = current.Status().Message(platform);
            return choice;
        }
    }
    std::string path = platform.ExcludeTrailingDelimiter(platform.ExpandFileName(choice.Folder));
    const size_t cut = path.find_last_of(delimiter);
    if (cut == std::string::npos || cut + 1 >= path.size()) {
        choice.Root = ReduceToInstallationRoot(path, platform);
    } else {
        const std::string parent = path.substr(0, cut);
        path = platform.JoinPath(parent, std::string_view(path).substr(cut + 1));
        const TResult<TFileAttributes> attributes = platform.FileAttributes(path);
        if (attributes.IsOk() && !attributes->IsDirectory()) {
            // Only a file of an installation stands for its folder; any other stays no folder.
            const std::string root = ReduceToInstallationRoot(
                parent.empty() ? std::string(1, delimiter) : parent, platform);
            const bool installation =
                DetectEdition(root, platform) != geUnknown ||
                platform.FileExists(InstallationFile(platform, root, GameExecutable));
            if (!installation) {
                choice.Error = TStatus(errDirectoryName).Message(platform);
                return choice;
            }
            choice.Root = root;
        } else {
            choice.Root = ReduceToInstallationRoot(path, platform);
        }
    }
    choice.Error = UnusableFolderText(choice.Root, platform);
    return choice;
}
