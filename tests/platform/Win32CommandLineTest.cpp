// Which programs count as batch files, and which commands no command line can carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Win32CommandLine.h"

namespace {

// The name is judged as Windows would open it: trailing dots and spaces and a stream suffix such
// as "::$DATA" do not hide the extension, and case does not matter. Only the last path component
// counts, so "C:\x.bat\game.exe" is no batch file.
TEST(Win32CommandLineTest, BatchFilesByTheirLastName) {
    const struct {
        const wchar_t* Path;
        bool Batch;
    } cases[] = {
        {L"launch.bat", true},
        {L"C:\\Games\\LAUNCH.CMD", true},
        {L"C:\\Games\\Launch.Bat", true},
        {L"launch.bat.", true},
        {L"launch.bat . .", true},
        {L"launch.bat::$DATA", true},
        {L"C:launch.cmd", true},
        {L"C:/a&b/launch.bat", true},
        {L"C:\\Games\\bin\\H5_Game.exe", false},
        {L"C:\\x.bat\\game.exe", false},
        {L"launch.bat.exe", false},
        {L"launch.batch", false},
        {L"bat", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBatchFileName(c.Path), c.Batch) << c.Path;
}

// The program is quoted even when it has no spaces; in these rows an argument is quoted only if it
// is empty or holds a space or a quote. Backslashes double only before a quote: a\"b becomes
// "a\\\"b", and the backslash ending a quoted argument doubles so that it does not escape the
// closing quote.
TEST(Win32CommandLineTest, WritesEachArgumentOnce) {
    const struct {
        std::vector<std::wstring> Command;
        const wchar_t* Line;
    } cases[] = {
        {{L"game.exe"}, L"\"game.exe\""},
        {{L"C:\\Program Files\\g.exe", L"a b", L""}, L"\"C:\\Program Files\\g.exe\" \"a b\" \"\""},
        {{L"g", L"a\\\\b", L"a\\\"b", L"end\\ x\\"},
         L"\"g\" a\\\\b \"a\\\\\\\"b\" \"end\\ x\\\\\""},
        {{L"g", L"a&b|c<d>e^f%g%!h!"}, L"\"g\" a&b|c<d>e^f%g%!h!"},
    };
    for (const auto& c : cases) {
        std::wstring line;
        ASSERT_TRUE(JoinCommandLine(c.Command, line)) << c.Line;
        EXPECT_EQ(line, c.Line);
    }
}

TEST(Win32CommandLineTest, RefusesWhatNoLineCarries) {
    // An empty command names no program, a quote cannot be escaped inside the program's name, and
    // a NUL would end the line early. The explicit length 3 keeps that NUL in the string.
    const std::vector<std::vector<std::wstring>> commands = {
        {},
        {L"a\"b.exe"},
        {L"game.exe", std::wstring(L"a\0b", 3)},
    };
    for (const auto& command : commands) {
        // Filled beforehand to show that a refusal leaves the caller's string as it was.
        std::wstring line = L"untouched";
        EXPECT_FALSE(JoinCommandLine(command, line));
        EXPECT_EQ(line, L"untouched");
    }
}

}  // namespace
