// The names file and the list of files --mods reads: what a file made by hand or by
// --reserved-names gives, that every name reads back as itself, that its comment keeps the home
// folder to itself, and names cut into pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/FileList.h"
#include "actions/ModsCheck.h"
#include "actions/ReservedNamesFile.h"

namespace {

using TStrings = std::vector<std::string>;

// The names of text, sorted: the set's order is its own.
TStrings SetOf(std::string_view text, TNamesFileProblem expected, const char* name) {
    TReservedNameSet set;
    EXPECT_EQ(ParseReservedNames(text, set), expected) << name;
    TStrings names = set.Names();
    std::sort(names.begin(), names.end());
    return names;
}

// A platform whose home folder is the test's.
class THomePlatform : public TPlatformWrapper {
  public:
    THomePlatform(std::string home)
        : TPlatformWrapper(TPlatform::Default()), FHome(std::move(home)) {}
    std::string HomeFolder() override { return FHome; }

  private:
    std::string FHome;
};

TEST(NamesFileTest, TheCommentWritesTheHomeFolderAsTilde) {
    TPlatform& os = TPlatform::Default();
    const char d = os.PathDelimiter();
    const std::string home = std::string(1, d) + "home" + d + "al";
    const std::string games = home + d + "Games" + d + "HoMM5";
    const struct {
        const char* Name;
        std::string Home;
        std::string Root;
        TLanguage Language;
        std::string Expected;
    } cases[] = {
        {"under the home folder", home, games, lgEnglish,
         std::string("Reserved names of the game in ~") + d + "Games" + d + "HoMM5"},
        {"under the home folder", home, games, lgRussian,
         std::string("Зарезервированные имена игры в ~") + d + "Games" + d + "HoMM5"},
        {"the home folder itself", home, home, lgEnglish, "Reserved names of the game in ~"},
        {"a longer name beside it", home, home + "ice" + d + "HoMM5", lgEnglish,
         "Reserved names of the game in " + home + "ice" + d + "HoMM5"},
        {"outside it", home, std::string(1, d) + "opt" + d + "HoMM5", lgEnglish,
         std::string("Reserved names of the game in ") + d + "opt" + d + "HoMM5"},
        {"no home folder", "", games, lgEnglish, "Reserved names of the game in " + games},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.Name) + (row.Language == lgEnglish ? ", English" : ""));
        THomePlatform platform(row.Home);
        const TStrings comments = NamesFileComments(row.Root, {}, platform, row.Language);
        ASSERT_FALSE(comments.empty());
        EXPECT_EQ(comments[0], row.Expected);
        // Where the folder is shortened, no line names the home folder.
        if (row.Expected.find('~') == std::string::npos) continue;
        for (const std::string& line : comments)
            EXPECT_EQ(line.find(home), std::string::npos) << line;
    }
}

TEST(NamesFileTest, HandMadeAndWrittenFilesGiveTheirNames) {
    using namespace std::string_literals;
    const struct {
        const char* Name;
        std::string Text;
        TNamesFileProblem Problem;
        TStrings Names;
    } cases[] = {
        {"empty", "", nfNoName, {}},
        {"comments only", "# rot-check reserved names 1\n# Written by hand\n\n", nfNoName, {}},
        {"blank lines only", "  \n\t\r\n", nfNoName, {}},
        {"byte-order mark", "\xEF\xBB\xBFui\ntext\n", nfRead, {"text", "ui"}},
        {"CRLF", "ui\r\ntext\r\n", nfRead, {"text", "ui"}},
        {"lone CR", "ui\rtext\r", nfRead, {"text", "ui"}},
        {"blanks and tabs at the ends", "  ui \t\n\ttext  \n", nfRead, {"text", "ui"}},
        {"one trailing slash", "ui/\ntext\\\nsounds//\n", nfRead, {"sounds/", "text", "ui"}},
        {"escapes",
         "\\x23x\n\\x20lead\\x20\na\\nb\nc\\rd\n\\x9b\nend\\\\\n",
         nfRead,
         {" lead ", "#x", "\x9b", "a\nb", "c\rd", "end\\"}},
        {"an unknown escape stays", "maps\\a.xdb\n", nfRead, {"maps\\a.xdb"}},
        {"no last line end", "ui", nfRead, {"ui"}},
        {"a NUL byte", "ui\0text"s, nfNotText, {}},
        {"a later format", "# rot-check reserved names 2\nui\n", nfLaterFormat, {}},
        // A folder's name quoted in a comment is no header.
        {"a comment that reads like a header",
         "# rot-check reserved names 1\n# rot-check reserved names 7\nui\n",
         nfRead,
         {"ui"}},
    };
    for (const auto& row : cases) {
        TStrings expected = row.Names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SetOf(row.Text, row.Problem, row.Name), expected) << row.Name;
    }
}

TEST(NamesFileTest, EveryNameReadsBackAsItself) {
    TReservedNameSet written;
    const TStrings odd = {"#x",       "a\nb",   "c\rd",   " lead", "trail ",
                          "\ttab",    "back\\", "slash/", "\x9b",  "bad\xff",
                          "\xc2\x9b", "\\x41",  "карты",  "a\\\\", "#"};
    for (const std::string& name : odd) written.Add(name);
    const std::string text = ReservedNamesText({"Reserved names of the game in C:\\G\nx"}, written);
    EXPECT_EQ(text.rfind("# rot-check reserved names 1\n# Reserved names of the game in "
                         "C:\\\\G\\nx\n",
                         0),
              0u)
        << text;
    for (const char raw : {'\r', '\0', '\x9b', '\xff'}) {
        EXPECT_EQ(text.find(raw), std::string::npos) << "a raw byte " << int(raw) << " in\n"
                                                     << text;
    }
    TReservedNameSet read;
    ASSERT_EQ(ParseReservedNames(text, read), nfRead) << text;
    EXPECT_EQ(read.Names(), written.Names()) << text;
}

std::vector<TListedName> Split(std::string_view bytes, bool nul, size_t longest, size_t piece) {
    std::vector<TListedName> names;
    const TFileListSplitter::TTake take = [&](const TListedName& name) { names.push_back(name); };
    TFileListSplitter splitter(nul, longest);
    for (size_t at = 0; at < bytes.size(); at += piece)
        splitter.Feed(bytes.substr(at, piece), take);
    splitter.Finish(take);
    return names;
}

TEST(FileListTest, NamesComeWholeOrRefusedWhateverThePieces) {
    using namespace std::string_literals;
    const struct {
        const char* Name;
        std::string Bytes;
        bool Nul;
        std::vector<std::pair<std::string, TListedName::TProblem>> Names;
    } cases[] = {
        {"lines",
         "a.h5u\r\n\nb c.pak\nlast",
         false,
         {{"a.h5u", TListedName::lpNone},
          {"b c.pak", TListedName::lpNone},
          {"last", TListedName::lpNone}}},
        {"a name of the longest length, with its CR",
         "0123456789\r\n",
         false,
         {{"0123456789", TListedName::lpNone}}},
        {"one byte too long",
         "0123456789x\nok\n",
         false,
         {{"0123456789", TListedName::lpTooLong}, {"ok", TListedName::lpNone}}},
        {"far too long",
         std::string(1000, 'x') + "\nok",
         false,
         {{std::string(10, 'x'), TListedName::lpTooLong}, {"ok", TListedName::lpNone}}},
        {"a NUL in a line",
         "a\0b\nok\n"s,
         false,
         {{"a\0b"s, TListedName::lpHoldsNul}, {"ok", TListedName::lpNone}}},
        {"NUL-separated, a line break inside",
         "a\nb\0\0c\r\0"s,
         true,
         {{"a\nb", TListedName::lpNone}, {"c\r", TListedName::lpNone}}},
    };
    for (const auto& row : cases) {
        for (size_t piece : {size_t{1}, size_t{3}, row.Bytes.size() + 1}) {
            const std::vector<TListedName> names = Split(row.Bytes, row.Nul, 10, piece);
            ASSERT_EQ(names.size(), row.Names.size()) << row.Name << ", pieces of " << piece;
            for (size_t i = 0; i < names.size(); ++i) {
                EXPECT_EQ(names[i].Name, row.Names[i].first) << row.Name << " " << i;
                EXPECT_EQ(names[i].Problem, row.Names[i].second) << row.Name << " " << i;
            }
        }
    }
}

}  // namespace
