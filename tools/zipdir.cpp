// zipdir [--escaped] ARCHIVE: lists an archive's entry names through the archive browser, one
// per line, then "OK <count>"; on an archive error the entries read before it, then
// "ERROR <class> <code> <message>". Exit status 0, 1 on an archive error, 2 on a usage error.
// Names are the browser's UTF-8 (--escaped: those bytes escaped); a Windows console is handed
// the characters, redirected output gets the UTF-8 bytes.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "archive/AbExcept.h"
#include "archive/AbZipKit.h"
#include "platform/Platform.h"

namespace {

// Printable ASCII stays, "\" is doubled, every other byte becomes \xNN.
std::string Escaped(std::string_view name) {
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
    return out;
}

void PrintLine(std::string line) {
    line += '\n';
    TPlatform::Default().WriteStandardOutput(line);
}

// Names go out in blocks: a write a line would make a large archive slow to list, and one write
// of all would hold a second copy of every name.
void PrintEntries(const TAbZipKit& kit, bool escaped) {
    constexpr size_t BlockSize = 64 * 1024;
    std::string lines;
    lines.reserve(BlockSize + 256);
    for (int i = 0; i < kit.ItemCount(); ++i) {
        const std::string_view name = kit.ItemAt(i).FileName();
        if (escaped) {
            lines += Escaped(name);
        } else {
            lines += name;
        }
        lines += '\n';
        if (lines.size() >= BlockSize) {
            TPlatform::Default().WriteStandardOutput(lines);
            lines.clear();
        }
    }
    if (!lines.empty()) TPlatform::Default().WriteStandardOutput(lines);
}

int Usage() {
    std::fputs("usage: zipdir [--escaped] ARCHIVE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool escaped = false;
    std::string path;
    for (const std::string& arg : TPlatform::Default().CommandLineArguments(argc, argv)) {
        if (arg == "--escaped" && !escaped) {
            escaped = true;
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();
    // The browser takes full paths only; a player names the archive from where they stand, as
    // rot-check lets them.
    TPlatform& platform = TPlatform::Default();
    if (!platform.IsFullPath(path)) path = platform.ExpandFileName(path);

    TAbZipKit kit;
    PrepareKit(kit);
    try {
        kit.SetFileName(path);
    } catch (const EAbException& error) {
        PrintEntries(kit, escaped);
        PrintLine(std::string("ERROR ") + error.ClassName() + " " +
                  std::to_string(error.ErrorCode()) + " " + error.what());
        return 1;
    } catch (const EBaseException& error) {
        PrintEntries(kit, escaped);
        PrintLine(std::string("ERROR ") + error.ClassName() + " - " + error.what());
        return 1;
    }
    if (kit.CurrentArchive() == nullptr) {
        std::fprintf(stderr, "zipdir: no file at %s; nothing was opened\n", path.c_str());
    }
    PrintEntries(kit, escaped);
    PrintLine("OK " + std::to_string(kit.ItemCount()));
    return 0;
}
