/*
 * Walks the words of a launch command until one leads to the game's executable, then turns that
 * word into a path of this system and the installation root above it. Find picks the route by the
 * word's form: Windows on that system, elsewhere Mapped for a drive path, Posix for other
 * spellings and LinkToGame for a link of another name. The last three hand the path they resolve
 * to Judge, which wants an existing file in a bin folder. A fault on any route also ends the
 * search, so later words are not tried.
 */
#include "probe/CommandGame.h"

#include "game/InstallationLayout.h"
#include "platform/AsciiCase.h"
#include "probe/FileLookup.h"
#include "probe/GamePrefix.h"
#include "probe/WinePrefix.h"

namespace {

std::string LastName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Empty for a path without a delimiter and also for one directly under "/": "/bin" gives "", a
// root Judge passes over.
std::string Parent(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool NamesGame(const std::string& path) {
    return LowerAscii(LastName(path)) == LowerAscii(std::string(GameExecutable.Name));
}

// The delimiter is required, so "C:name" is not a drive path. A text under three characters yields
// a NUL letter, which fails both ranges before text[1] and text[2] are read.
bool IsDrivePath(const std::string& text) {
    const char letter = text.size() >= 3 ? text[0] : '\0';
    return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
           text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

// NAME=value, as env takes it.
bool IsAssignment(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == 0 || equals == std::string::npos) return false;
    // A digit may not come first in the name: "A1=x" passes, "1A=x" and "--A=x" do not.
    for (size_t i = 0; i < equals; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

class TFinder {
  public:
    TFinder(TPlatform& platform, const std::string& workingFolder)
        : FPlatform(platform), FWorking(workingFolder) {}

    TCommandGame Find(const std::vector<std::string>& command) {
        std::string prefix = FPlatform.EnvironmentVariable("WINEPREFIX");
        bool inEnv = false;
        // inEnv lasts from a word named env to the first word that is neither assignment nor
        // option. In "env WINEPREFIX=/p wine C:\g\bin\H5_Game.exe" the prefix becomes /p, wine
        // ends the stretch and names no game, and the last word is read through /p.
        for (size_t i = 0; i < command.size(); ++i) {
            const std::string& argument = command[i];
            if (!FPlatform.IsWindows() && LastName(argument) == "env") {
                inEnv = true;
                continue;
            }
            if (inEnv && IsAssignment(argument)) {
                // 11 is the length of "WINEPREFIX=". An empty value empties prefix, and Mapped
                // then looks for one itself.
                if (argument.rfind("WINEPREFIX=", 0) == 0) prefix = argument.substr(11);
                continue;
            }
            if (inEnv && argument.rfind('-', 0) == 0) continue;
            inEnv = false;
            TCommandGame game;
            game.Argument = i;
            if (FPlatform.IsWindows()) {
                if (!NamesGame(argument)) continue;
                game.Named = true;
                Windows(argument, game);
            } else if (IsDrivePath(argument)) {
                if (!NamesGame(argument)) continue;
                game.Named = true;
                Mapped(argument, prefix, game);
            } else if (NamesGame(argument)) {
                game.Named = true;
                Posix(argument, game);
            } else if (LinkToGame(argument, game)) {
                game.Named = true;
            } else {
                continue;
            }
            // A fault never comes with a root; Path and Prefix stay as the route left them.
            if (game.Fault != TGameArgumentFault::gfNone) game.Root.clear();
            return game;
        }
        return TCommandGame();
    }

  private:
    // Windows finds names in any case itself.
    void Windows(const std::string& argument, TCommandGame& game) {
        std::string path = argument;
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        if (!FPlatform.IsFullPath(path)) {
            if (FWorking.empty()) return Fault(game, TGameArgumentFault::gfNoFolder);
            path = FPlatform.ExpandFileName(FPlatform.AppendName(FWorking, path));
        }
        game.Path = path;
        if (!FPlatform.FileExists(path)) return Fault(game, TGameArgumentFault::gfMissing);
        const std::string ending = PathEnding(FPlatform, GameExecutable);
        // The root is what stands before the ending, so a path no longer than the ending would
        // leave none.
        if (!FPlatform.EndsTextIgnoreCase(path, ending) || path.size() <= ending.size()) {
            return Fault(game, TGameArgumentFault::gfNotInBin);
        }
        game.Root = path.substr(0, path.size() - ending.size());
    }

    void Mapped(const std::string& argument, std::string prefix, TCommandGame& game) {
        // With no candidates given, only a drive_c above the working folder can answer here.
        if (prefix.empty()) prefix = PrefixHoldingPath(FPlatform, FWorking, {});
        if (prefix.empty() && !FPlatform.HomeFolder().empty()) {
            prefix = FPlatform.AppendName(FPlatform.HomeFolder(), ".wine");
        }
        game.Prefix = prefix;
        const std::string path = MapPrefixPath(FPlatform, prefix, argument);
        if (path.empty()) {
            // Maps the first three characters alone, "C:\" of "C:\g\H5_Game.exe": if the drive's
            // root is found, the file is what is missing, otherwise the drive is.
            const bool drive = !MapPrefixPath(FPlatform, prefix, argument.substr(0, 3)).empty();
            return Fault(game,
                         drive ? TGameArgumentFault::gfMissing : TGameArgumentFault::gfNoDrive);
        }
        Judge(path, game);
    }

    void Posix(const std::string& argument, TCommandGame& game) {
        std::string path = argument;
        // Wine reads a backslash as a delimiter too.
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        std::string base = "/";
        if (path.front() != '/') {
            if (FWorking.empty()) return Fault(game, TGameArgumentFault::gfNoFolder);
            base = FWorking;
        }
        const std::string resolved = ResolveIgnoringCase(FPlatform, base, path);
        if (resolved.empty()) {
            game.Path = path.front() == '/' ? path : FPlatform.AppendName(base, path);
            return Fault(game, TGameArgumentFault::gfMissing);
        }
        Judge(resolved, game);
    }

    // A link of another name that leads to the game's executable.
    bool LinkToGame(const std::string& argument, TCommandGame& game) {
        // A bare word is a command name looked up along PATH, not a file in the working folder.
        // The test also keeps front() below from an empty word.
        if (argument.find('/') == std::string::npos) return false;
        const std::string path = argument.front() == '/' || FWorking.empty()
                                     ? argument
                                     : FPlatform.AppendName(FWorking, argument);
        const std::string real = FPlatform.RealPath(path);
        if (real.empty() || !NamesGame(real)) return false;
        Judge(real, game);
        // True even when Judge set a fault: the word does lead to the executable, so Find must
        // stop at it.
        return true;
    }

    void Judge(const std::string& path, TCommandGame& game) {
        game.Path = path;
        if (!FPlatform.FileExists(path)) return Fault(game, TGameArgumentFault::gfMissing);
        // The folder it is named in first, as the game sees it; else where its links lead.
        for (const std::string& candidate : {path, FPlatform.RealPath(path)}) {
            const std::string bin = Parent(candidate);
            if (!NamesGame(candidate) || LowerAscii(LastName(bin)) != BinFolder) continue;
            const std::string root = Parent(bin);
            if (root.empty()) continue;
            game.Root = root;
            return;
        }
        Fault(game, TGameArgumentFault::gfNotInBin);
    }

    void Fault(TCommandGame& game, TGameArgumentFault fault) { game.Fault = fault; }

    TPlatform& FPlatform;
    std::string FWorking;
};

}  // namespace

TCommandGame FindGameOfCommand(TPlatform& platform, const std::vector<std::string>& command,
                               const std::string& workingFolder) {
    return TFinder(platform, workingFolder).Find(command);
}
