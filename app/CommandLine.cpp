#include "app/CommandLine.h"

#include <memory>

namespace {

constexpr const char* Usage =
    "usage: rot-check [OPTION]... [FOLDER]\n"
    "       rot-check --list\n"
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
         if (value == "ru") {
             line.Language = lgRussian;
         } else if (value == "en") {
             line.Language = lgEnglish;
         } else {
             return "--lang takes ru or en, not '" + value + "'";
         }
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

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    auto fail = [&](const std::string& error) {
        if (line.Error.empty()) line.Error = error;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (argument.empty()) {
                fail("FOLDER is empty");
            } else if (line.HaveFolder) {
                fail("only one FOLDER may be given");
            }
            line.Folder = line.HaveFolder ? line.Folder : argument;
            line.HaveFolder = true;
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
    return line;
}

const char* UsageText() { return Usage; }

std::string UnusableFolderText(const std::string& folder, TPlatform& platform) {
    const TResult<TFileAttributes> attributes = platform.FileAttributes(folder);
    if (!attributes.IsOk()) return attributes.Status().Message(platform);
    // What the system says when a file stands where a folder is wanted.
    if (!attributes->IsDirectory()) return TStatus(errDirectoryName).Message(platform);
    const TStatus search =
        platform.FindFirst(platform.IncludeTrailingDelimiter(folder) + "*").Status();
    // An empty folder finds nothing, which is no error; the check then says what is missing.
    if (!search.IsOk() && search.Code() != errFileNotFound && search.Code() != errNoMoreFiles) {
        return search.Message(platform);
    }
    return "";
}
