// The reader of Wine's registry files and the 32-bit view of a prefix's registry, on text laid
// out as Wine writes it (checked against prefixes made by wineboot) and on damaged text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "probe/WineRegistry.h"

namespace {

// Both keys are given without their root, which the reader takes separately.
constexpr const char* CommandKey = "h5c_auto_file\\shell\\open\\command";
// "SOFTWARE" is in capitals while the registry texts below write "Software", so these reads also
// depend on keys matching in any case.
constexpr const char* AppPathsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\H5_Game.exe";

// The arch argument decides whether the reader looks for a separate 32-bit view: "win64" has one,
// "win32" does not.
std::string Machine(const std::string& arch, const std::string& body) {
    return "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n#arch=" + arch +
           "\n\n" + body;
}

// "\Registry\Machine\<path>" as Wine stores a link's target: UTF-16LE bytes in hex.
std::string LinkTo(const std::string& path) {
    const std::string target = "\\Registry\\Machine\\" + path;
    std::string hex;
    for (char c : target) {
        char byte[8];
        // Each character becomes its byte and a zero high byte, so a backslash gives "5c,00,";
        // this holds for ASCII paths only. Those six characters and the NUL fit the buffer, and
        // the cast to unsigned char keeps a negative char from being printed as eight digits.
        std::snprintf(byte, sizeof byte, "%02x,00,", static_cast<unsigned char>(c));
        hex += byte;
    }
    // Takes off the comma after the last byte. The text is never empty here, because the target
    // starts with a fixed prefix.
    hex.pop_back();
    return "#link\n\"SymbolicLinkValue\"=hex(6):" + hex + "\n";
}

// value() throws if the system text does not parse, which fails the test on the spot. An empty
// user text leaves User unset, as for a prefix without that file.
TPrefixRegistry Registry(const std::string& system, const std::string& user = "") {
    TPrefixRegistry registry;
    registry.System = ParseRegFile(system).value();
    if (!user.empty()) registry.User = ParseRegFile(user);
    return registry;
}

std::string Read(const TPrefixRegistry& registry, TRegistryRoot root, const std::string& key,
                 const std::string& name = "") {
    const TResult<TRegistryValue> value = ReadPrefixValue(registry, root, key, name);
    return value.IsOk() ? value->Data : "<none>";
}

TEST(WineRegistryTest, ValuesAsWineWritesThem) {
    // The C++ literal doubles the escapes once more: four backslashes here are two in the file and
    // one in the value. The "Hex" value goes on over a line break after its backslash, as long
    // binary values do.
    auto hive = ParseRegFile(Machine(
        "win64",
        "[Software\\\\Classes\\\\Wow6432Node\\\\h5c_auto_file\\\\shell\\\\open\\\\command] "
        "1797390862\n#time=1dd8d0b8c3f6566\n"
        "@=\"\\\"C:\\\\Games\\\\\\x418\\x433\\x440\\x44b\\\\bin\\\\H5_Game.exe\\\" \\\"%1\\\"\"\n\n"
        "[Software\\\\Vendor] 1797390870\n"
        "\"A\\\"b\"=str(2):\"tab\\tquote\\\" back\\\\ end\"\n"
        "\"Hex\"=hex(1):41,00,\\\n  42,00,00,00\n"
        "\"Number\"=dword:0000002a\n"
        "\"Four\"=\"\\x0418\\x0430z\\x044b1\"\n"
        "\"Octal\"=\"a\\0b\\101\"\n"));
    ASSERT_TRUE(hive.has_value());
    EXPECT_TRUE(hive->Win64);
    TPrefixRegistry registry;
    // Moves the hive out of the optional, so the Win64 flag had to be checked before this.
    registry.System = std::move(*hive);
    const auto command = ReadPrefixValue(registry, rrClassesRoot, CommandKey, "");
    EXPECT_EQ(command->Type, RegSz);
    // UTF-8 written out in bytes: the Windows build gives its narrow literals another charset.
    EXPECT_EQ(command->Data,
              "\"C:\\Games\\\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\bin\\H5_Game.exe\" \"%1\"");
    // The name is stored as A"b with its quote escaped and asked for as a"B: the escape must be
    // undone first, then case ignored.
    const auto expand = ReadPrefixValue(registry, rrLocalMachine, "Software\\Vendor", "a\"B");
    EXPECT_EQ(expand->Type, 2u);
    EXPECT_EQ(expand->Data, "tab\tquote\" back\\ end");
    // The six bytes are UTF-16 for A, B and a NUL. The NUL stays in the data, so the expected
    // string needs its length given.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Vendor", "Hex"), std::string("AB\0", 3));
    EXPECT_EQ(ReadPrefixValue(registry, rrLocalMachine, "Software\\Vendor", "Hex")->Type, RegSz);
    // dword:0000002a is returned as the four bytes it takes in memory, lowest first.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Vendor", "Number"),
              std::string("\x2a\0\0\0", 4));
    // An escape takes at most four hex digits, so in \x044b1 the 1 is a plain character. The
    // expected literal is split for a like reason: C++ would read the 1 as part of \x8B.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Vendor", "Four"),
              "\xD0\x98\xD0\xB0z\xD1\x8B"
              "1");
    // \0 ends at the b, which is no octal digit, and \101 is 65, the letter A.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Vendor", "Octal"), std::string("a\0bA", 4));
}

// The same keys are stored twice with different data, so the answer shows which copy was read.
// File classes are redirected to Classes\Wow6432Node, other software to Software\Wow6432Node, and
// a link there can lead back to the shared key.
TEST(WineRegistryTest, ThirtyTwoBitViewOfA64BitPrefix) {
    const std::string system = Machine(
        "win64",
        "[Software\\\\Classes\\\\h5c_auto_file\\\\shell\\\\open\\\\command] 1\n@=\"64\"\n\n"
        "[Software\\\\Classes\\\\Wow6432Node\\\\h5c_auto_file\\\\shell\\\\open\\\\command] 1\n"
        "@=\"32\"\n\n"
        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\H5_Game.exe] 1\n"
        "\"Path\"=\"shared\"\n\n"
        "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths] 1\n" +
            LinkTo("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths") +
            "\n[Software\\\\Wow6432Node\\\\Vendor] 1\n\"V\"=\"32\"\n\n"
            "[Software\\\\Vendor] 1\n\"V\"=\"64\"\n");
    const TPrefixRegistry registry = Registry(system);
    EXPECT_EQ(Read(registry, rrClassesRoot, CommandKey), "32");
    // The path is first redirected below Wow6432Node, where App Paths is a link to the plain
    // Software key; H5_Game.exe is then looked up under the link's target, which holds "shared".
    EXPECT_EQ(Read(registry, rrLocalMachine, AppPathsKey, "Path"), "shared");
    EXPECT_EQ(Read(registry, rrLocalMachine, AppPathsKey, "path"), "shared")
        << "value names ignore case";
    EXPECT_EQ(Read(registry, rrLocalMachine, "SOFTWARE\\VENDOR", "V"), "32");

    // A 32-bit prefix has no second view.
    std::string win32 = system;
    // Changes the first "win64", which is the one in the #arch line, and leaves the keys as they
    // were, so only the kind of prefix differs.
    win32.replace(win32.find("win64"), 5, "win32");
    EXPECT_EQ(Read(Registry(win32), rrClassesRoot, CommandKey), "64");
}

TEST(WineRegistryTest, UserClassesHideTheMachines) {
    const std::string system = Machine(
        "win64",
        "[Software\\\\Classes\\\\Wow6432Node\\\\h5c_auto_file\\\\shell\\\\open\\\\command] 1\n"
        "@=\"machine\"\n\"Other\"=\"machine\"\n");
    // The user's key stands directly below Classes, with no Wow6432Node, and must be found in a
    // win64 prefix all the same.
    const std::string user =
        "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000"
        "\n\n#arch=win64\n\n"
        "[Software\\\\Classes\\\\h5c_auto_file\\\\shell\\\\open\\\\command] 1\n@=\"user\"\n";
    EXPECT_EQ(Read(Registry(system, user), rrClassesRoot, CommandKey), "user");
    // The two keys are not merged: once the user's key exists, a value it lacks is missing even
    // though the machine's key has it.
    EXPECT_EQ(Read(Registry(system, user), rrClassesRoot, CommandKey, "Other"), "<none>")
        << "the user's key is read alone";
    EXPECT_EQ(Read(Registry(system), rrClassesRoot, CommandKey), "machine");
    const std::string otherUser =
        "WINE REGISTRY Version 2\n\n[Software\\\\Classes\\\\txtfile] 1\n@=\"x\"\n";
    // A user file without this key hides nothing, so the machine's key is read.
    EXPECT_EQ(Read(Registry(system, otherUser), rrClassesRoot, CommandKey), "machine");
    // The machine's key exists only below Classes\Wow6432Node, so this read also shows that the
    // redirection works for a path through Software\Classes.
    EXPECT_EQ(Read(Registry(system, user), rrLocalMachine,
                   "Software\\Classes\\" + std::string(CommandKey)),
              "machine")
        << "HKEY_LOCAL_MACHINE reads system.reg alone";
}

// A and B point at each other, C at a key that does not exist, and D holds just the letter A,
// which is no full registry path. Each read must end with no value and not go round for ever.
TEST(WineRegistryTest, LinksThatLeadNowhereOrInCircles) {
    const std::string system = Machine(
        "win64", "[Software\\\\A] 1\n" + LinkTo("Software\\B") + "\n[Software\\\\B] 1\n" +
                     LinkTo("Software\\A") + "\n[Software\\\\C] 1\n" + LinkTo("Software\\Gone") +
                     "\n[Software\\\\D] 1\n#link\n\"SymbolicLinkValue\"=hex(6):41,00\n"
                     "\n[Software\\\\E] 1\n" +
                     LinkTo("Software\\F") + "\n[Software\\\\F\\\\G] 1\n\"V\"=\"through\"\n");
    const TPrefixRegistry registry = Registry(system);
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\A", "V"), "<none>");
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\C", "V"), "<none>");
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\D\\X", "V"), "<none>");
    // E is a link to F, and G exists only below F, so the rest of the path has to be followed from
    // the link's target.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\E\\G", "V"), "through");
}

// An array, not a pointer, so that sizeof counts the NULs inside. A string made from a pointer
// would end at the first one; the test takes off the closing NUL.
constexpr char NulText[] = "WINE REGISTRY Version 2\n[A\0] 1\n@=\"\0\"\n";

// The first line alone decides whether a text is a registry file. With that header in place any
// damage further down still gives a hive, if perhaps an empty one.
TEST(WineRegistryTest, OddTextGivesAResultOrNothing) {
    struct {
        const char* Name;
        std::string Text;
        bool Parsed;
    } const cases[] = {
        {"empty", "", false},
        {"another file", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\x]\n", false},
        {"header only", "WINE REGISTRY Version 2", true},
        {"unclosed key", "WINE REGISTRY Version 2\n[Software\\\\A\n@=\"x\"\n", true},
        {"unclosed string", "WINE REGISTRY Version 2\n[A] 1\n@=\"x\n\"V\"=\"y\"\n", true},
        {"escape at the end", "WINE REGISTRY Version 2\n[A] 1\n@=\"x\\", true},
        {"bad hex", "WINE REGISTRY Version 2\n[A] 1\n@=hex:4g,00\n@=hex(zz):00\n", true},
        {"hex continued past the end", "WINE REGISTRY Version 2\n[A] 1\n\"V\"=hex:41,\\", true},
        {"short dword", "WINE REGISTRY Version 2\n[A] 1\n@=dword:12\n", true},
        {"value before any key", "WINE REGISTRY Version 2\n@=\"x\"\n", true},
        {"NUL bytes", std::string(NulText, sizeof NulText - 1), true},
        {"broken UTF-8", "WINE REGISTRY Version 2\n[\xff\xc3] 1\n@=\"\xe2\x82\"\n", true},
        {"lone surrogates", "WINE REGISTRY Version 2\n[A] 1\n@=\"\\xd800\\xdc00x\\xdc00\"\n", true},
    };
    for (const auto& row : cases) {
        const auto hive = ParseRegFile(row.Text);
        EXPECT_EQ(hive.has_value(), row.Parsed) << row.Name;
    }
    TPrefixRegistry registry;
    // Row 4 is the unclosed string; this index and the 12 below must follow if rows are added or
    // moved. The default value is lost at the line's end, and "V" on the next line is read.
    registry.System = std::move(*ParseRegFile(cases[4].Text));
    EXPECT_EQ(Read(registry, rrLocalMachine, "A", "V"), "y") << "a broken line costs only itself";

    TPrefixRegistry surrogates;
    surrogates.System = std::move(*ParseRegFile(cases[12].Text));
    // \xd800\xdc00 is a proper pair and gives U+10000, four bytes in UTF-8. The second \xdc00 has
    // no partner and becomes the replacement character U+FFFD.
    EXPECT_EQ(Read(surrogates, rrLocalMachine, "A"), "\xF0\x90\x80\x80x\xEF\xBF\xBD");
}

TEST(WineRegistryTest, DeepAndRandomTextNeitherCrashesNorHangs) {
    std::string deep = "WINE REGISTRY Version 2\n[";
    // One key 200000 levels deep. A hive kept as nested nodes could run out of stack while it is
    // built, and again when it is freed.
    for (int i = 0; i < 200000; ++i) deep += "a\\\\";
    deep += "] 1\n@=\"x\"\n";
    EXPECT_TRUE(ParseRegFile(deep).has_value());

    const std::string alphabet = "[]\"\\@=:,()#\n x0aAhexstrdword9f";
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // The header is always written first, so each text must parse, whatever follows it; the
        // random part tests the lines below.
        std::string text = "WINE REGISTRY Version 2\n";
        const size_t length = random() % 300;
        for (size_t i = 0; i < length; ++i) {
            text += round % 2 ? alphabet[random() % alphabet.size()]
                              : static_cast<char>(random() % 256);
        }
        const auto hive = ParseRegFile(text);
        ASSERT_TRUE(hive.has_value());
        TPrefixRegistry registry;
        // Parsed again for each use, so that the system and the user hive both come from the same
        // random text; the reads below then go through the two together.
        registry.System = std::move(*ParseRegFile(text));
        registry.User = ParseRegFile(text);
        ReadPrefixValue(registry, rrClassesRoot, CommandKey, "");
        ReadPrefixValue(registry, rrLocalMachine, AppPathsKey, "Path");
    }
}

// Sections for one key add up, and a later value replaces an earlier one of the same name in any
// case. The third section writes the path with a doubled and a trailing backslash, and must still
// mean Software\Game.
TEST(WineRegistryTest, AKeyWrittenInSeveralSectionsHoldsTheirValuesTheLastWinning) {
    const std::string system =
        Machine("win32",
                "[Software\\\\Game] 1\n\"V\"=\"first\"\n\"Kept\"=\"kept\"\n\n"
                "[Software\\\\Other\\\\Deep\\\\Key] 1\n\"V\"=\"other\"\n\n"
                "[SOFTWARE\\\\\\\\game\\\\] 1\n\"v\"=\"second\"\n\"Bytes\"=hex:41,\\\n"
                "[Software\\\\Gone] 1\n\"After\"=\"after\"\n");
    const TPrefixRegistry registry = Registry(system);
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Game", "V"), "second");
    EXPECT_EQ(Read(registry, rrLocalMachine, "software\\game", "KEPT"), "kept");
    // "Bytes" ends in a backslash, so the next line, [Software\\Gone], is taken as more of its hex
    // data. No new section begins, and "After" lands in Software\Game.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Game", "After"), "after")
        << "a line that a value goes on over is no section";
    // The swallowed line is no hex, so the whole value is dropped, the 41 before it included.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Game", "Bytes"), "<none>");
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Gone", "After"), "<none>");
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Other\\Deep\\Key", "V"), "other");
    // Deep exists merely as a step to Key and has no values; "Software\Oth" shows that the
    // beginning of a name is no match.
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Other\\Deep", "V"), "<none>");
    EXPECT_EQ(Read(registry, rrLocalMachine, "Software\\Oth", "V"), "<none>");
}

TEST(WineRegistryTest, AKeyOnlyOnTheWayToAnotherStillRedirects) {
    // Wow6432Node is written only as a step on the way to its subkeys.
    const std::string system = Machine(
        "win64",
        "[Software\\\\Classes\\\\Wow6432Node\\\\h5c_auto_file\\\\shell\\\\open\\\\command] 1\n"
        "@=\"32\"\n\n[Software\\\\Classes\\\\Wow6432Node\\\\x] 1\n\n"
        "[Software\\\\Classes\\\\h5c_auto_file\\\\shell\\\\open\\\\command] 1\n"
        "@=\"64\"\n");
    // With no section of its own, Wow6432Node is known from its subkeys alone. If only written
    // sections counted as keys, the redirection would not happen and this would read "64".
    EXPECT_EQ(Read(Registry(system), rrClassesRoot, CommandKey), "32");
}

}  // namespace
