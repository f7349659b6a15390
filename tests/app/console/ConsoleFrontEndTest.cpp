// The command line's log: line by line to a terminal, in blocks to a file or a pipe, and nothing
// more after a write fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/ConsoleFrontEnd.h"

namespace {

// Keeps each write as its own element, so a test can count the writes as well as join their text.
class TOutputPlatform : public TPlatformWrapper {
  public:
    explicit TOutputPlatform(bool terminal)
        : TPlatformWrapper(TPlatform::Default()), Terminal(terminal) {}

    bool StandardOutputIsTerminal() override { return Terminal; }
    TStatus WriteStandardOutput(std::string_view text) override {
        Writes.emplace_back(text);
        // The text is stored before the count is compared, so a failing write is recorded too and
        // the first write counts as 1. With FailingWrite at 0 nothing matches.
        return TStatus(Writes.size() == FailingWrite ? errAccessDenied : errSuccess);
    }

    bool Terminal;
    size_t FailingWrite = 0;  // 1-based; 0: none fails
    std::vector<std::string> Writes;
};

std::string Joined(const std::vector<std::string>& writes) {
    std::string all;
    for (const std::string& write : writes) all += write;
    return all;
}

TEST(ConsoleFrontEndTest, TerminalGetsEachLineAsItComes) {
    TOutputPlatform platform(true);
    TConsoleFrontEnd console(platform, false, true);
    console.AppendLine("Scanning a");
    EXPECT_EQ(platform.Writes, (std::vector<std::string>{"Scanning a\n"}));
    console.ExplainLine("why");
    EXPECT_EQ(platform.Writes.size(), 2u);
}

TEST(ConsoleFrontEndTest, FileOrPipeGetsTheSameTextInBlocks) {
    TOutputPlatform platform(false);
    std::string expected;
    {
        TConsoleFrontEnd console(platform, false, false);
        for (int i = 0; i < 20000; ++i) {
            const std::string line = "Scanning /games/HoMM5/UserMODs/mod-" + std::to_string(i);
            console.AppendLine(line);
            expected += line + "\n";
        }
        // The 20000 lines come to 808890 bytes; one write per line would leave 20000 elements
        // here.
        EXPECT_LT(platform.Writes.size(), 20u) << "a block holds many lines";
        console.Flush();
        EXPECT_EQ(Joined(platform.Writes), expected);
        // This line follows the last Flush, so nothing but the end of the inner scope, which
        // destroys the console, can push it out if it is held back. The platform is declared
        // outside that scope to outlive the console.
        console.AppendLine("last");
        expected += "last\n";
    }
    EXPECT_EQ(Joined(platform.Writes), expected) << "what is held back goes out at the end";
}

TEST(ConsoleFrontEndTest, NothingIsWrittenAfterAFailedWrite) {
    for (bool terminal : {true, false}) {
        TOutputPlatform platform(terminal);
        platform.FailingWrite = 1;
        TConsoleFrontEnd console(platform, false, false);
        console.AppendLine("first");
        // A terminal has met the failure in AppendLine already; for a file or pipe this Flush
        // forces the held text out and so brings the failure about.
        console.Flush();
        console.AppendLine("second");
        console.Flush();
        // The failed text is in the list because the platform stores it before it reports the
        // error. A second attempt would show as another element.
        EXPECT_EQ(platform.Writes, (std::vector<std::string>{"first\n"})) << terminal;
        EXPECT_EQ(console.WriteStatus().Code(), errAccessDenied) << terminal;
    }
}

}  // namespace
