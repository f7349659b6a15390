// The command lines this program writes read back exactly through the system's own
// CommandLineToArgvW, and a batch file never starts, whatever its name or arguments hold.
// Windows only.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Win32CommandLine.h"
#include "platform/Win32Text.h"
#include "tests/support/TempDir.h"

namespace {

// CommandLineToArgvW returns one block that must be released with LocalFree, not with delete.
struct TLocalFree {
    void operator()(LPWSTR* memory) const { ::LocalFree(memory); }
};

// Splits a line with the system's parser. The strings lie in the same block as the pointers to
// them, so they are copied into the vector before the block is freed on return. A failed parse
// gives an empty vector, which equals none of the commands below and so fails the comparison.
std::vector<std::wstring> ReadBack(const std::wstring& line) {
    int count = 0;
    const std::unique_ptr<LPWSTR, TLocalFree> arguments(::CommandLineToArgvW(line.c_str(), &count));
    if (!arguments) return {};
    return std::vector<std::wstring>(arguments.get(), arguments.get() + count);
}

TEST(Win32CommandLineTest_Windows, CommandLineToArgvWReadsBackEveryArgument) {
    const std::vector<std::vector<std::wstring>> commands = {
        {L"game.exe"},
        {L"C:\\Program Files\\Game\\g.exe", L"one", L"two words"},
        {L"g.exe", L"", L"", L"x"},
        {L"g.exe", L"tab\there", L" lead", L"trail "},
        {L"g.exe", L"\"", L"\"\"", L"a\"b", L"\"quoted\""},
        {L"g.exe", L"\\", L"\\\\", L"a\\", L"a\\\\", L"a b\\", L"a b\\\\"},
        {L"g.exe", L"\\\"", L"a\\\"b", L"a\\\\\"b", L"C:\\Games\\HoMM5\\"},
        {L"C:\\a b\\g.exe", L"C:\\Games\\Hero\\bin\\H5_Game.exe", L"C:\\a b\\"},
        {L"g.exe", L"a&b", L"%PATH%", L"^", L"|", L"<in>", L"!x!", L"кириллица"},
        {L"C:\\a&b %x%\\g.exe", L"x"},
    };
    // The round trip checks the meaning of the line and not its exact spelling: however an
    // argument was quoted, the same list must come back, with empty arguments and trailing
    // backslashes included.
    for (const auto& command : commands) {
        std::wstring line;
        ASSERT_TRUE(JoinCommandLine(command, line));
        EXPECT_EQ(ReadBack(line), command) << Utf8FromWide(line);
    }
}

// A batch file that would leave a trace of having run, and write what it received.
TEST(Win32CommandLineTest_Windows, BatchFileNeverStarts) {
    TTempDir dir;
    // A folder whose name would run a second command were it read by cmd.exe unquoted.
    const std::string folder = dir.MakeFolder("a&copy nul injected.txt&");
    // The first line of the batch file saves the arguments it received, and the second leaves a
    // separate trace that does not depend on how those arguments were read.
    const std::string body = "@echo %*> \"" + dir.PathOf("received.txt") + "\"\r\n@copy nul \"" +
                             dir.PathOf("ran.txt") + "\"\r\n";
    for (const char* name : {"launch.bat", "LAUNCH2.CMD"})
        dir.WriteFile(std::string("a&copy nul injected.txt&\\") + name, body);
    // Each argument would change its meaning if cmd.exe read it: the first would write a file of
    // its own, and others would expand a variable or be taken as a pipe or a redirection.
    const std::string arguments[] = {
        "a&echo.INJECTED>" + dir.PathOf("inj.txt"), "%PATH%", "^&", "\"x|y\"", "<a b>", "!PATH!"};
    const std::string bat = folder + "\\launch.bat";
    // The same files under other spellings: another case, a trailing dot or space, and the name of
    // the default data stream. The bare name holds no folder and depends on PATH being set below.
    const std::vector<std::string> programs = {
        bat,
        folder + "\\LAUNCH2.CMD",
        folder + "\\launch2.cmd",
        bat + ".",
        bat + " ",
        bat + "::$DATA",
        // Found through the PATH.
        "launch.bat",
    };
    // Puts PATH back when the test ends, also when it ends early. It must be created before PATH
    // is changed, since it saves the value at that moment.
    struct TPathBack {
        std::string Saved = TPlatform::Default().EnvironmentVariable("PATH");
        ~TPathBack() { ::SetEnvironmentVariableW(L"PATH", WideFromUtf8(Saved).c_str()); }
    } pathBack;
    ::SetEnvironmentVariableW(L"PATH", WideFromUtf8(folder).c_str());
    TProcesses& processes = TPlatform::Default().Processes();
    for (const std::string& program : programs) {
        std::vector<std::string> command = {program};
        command.insert(command.end(), std::begin(arguments), std::end(arguments));
        // A brief run can only report that it failed, while the other two calls must name the
        // batch file as the reason.
        EXPECT_EQ(processes.RunBriefly(command, 5000), TBriefRun::brFailed) << program;
        EXPECT_EQ(processes.StartProgram(command, dir.Path(), {}).Code(), errBatchFile) << program;
        EXPECT_EQ(processes.ReplaceWithProgram(command, dir.Path(), {}).Code(), errBatchFile)
            << program;
    }
    // The first two names show that a batch file ran, the third that an argument was executed, and
    // the last that the folder's name was. Both folders are searched, because "injected.txt" is a
    // relative name and would land in whatever folder was current.
    for (const char* trace : {"received.txt", "ran.txt", "inj.txt", "injected.txt"}) {
        // Converted to UTF-16 because std::filesystem on Windows does not take a narrow string as
        // UTF-8.
        EXPECT_FALSE(std::filesystem::exists(WideFromUtf8(dir.PathOf(trace)))) << trace;
        EXPECT_FALSE(std::filesystem::exists(WideFromUtf8(folder + "\\" + trace))) << trace;
    }
}

}  // namespace
