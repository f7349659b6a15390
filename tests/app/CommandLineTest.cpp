// rot-check's arguments: options in their long and short forms, values, FOLDER, and every usage
// error; and which folders cannot be checked at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, OptionsAndFolder) {
    struct {
        Args Arguments;
        bool Json, Explain, English, Help, Version, HaveFolder;
        const char* Folder;
    } const cases[] = {
        {{}, false, false, false, false, false, false, ""},
        {{"x"}, false, false, false, false, false, true, "x"},
        {{"--json", "x"}, true, false, false, false, false, true, "x"},
        {{"-e", "x"}, false, true, false, false, false, true, "x"},
        {{"x", "--explain"}, false, true, false, false, false, true, "x"},
        {{"--lang", "en", "x"}, false, false, true, false, false, true, "x"},
        {{"--lang=en", "--lang", "ru"}, false, false, false, false, false, false, ""},
        {{"-h"}, false, false, false, true, false, false, ""},
        {{"--help"}, false, false, false, true, false, false, ""},
        {{"-V"}, false, false, false, false, true, false, ""},
        {{"--version"}, false, false, false, false, true, false, ""},
        {{"--", "-e"}, false, false, false, false, false, true, "-e"},
        {{"-"}, false, false, false, false, false, true, "-"},
    };
    for (const auto& row : cases) {
        std::string shown;
        for (const std::string& argument : row.Arguments) shown += "[" + argument + "]";
        const TCommandLine line = ParseCommandLine(row.Arguments);
        EXPECT_EQ(line.Error, "") << shown;
        EXPECT_EQ(line.Json, row.Json) << shown;
        EXPECT_EQ(line.Explain, row.Explain) << shown;
        EXPECT_EQ(line.Language == lgEnglish, row.English) << shown;
        EXPECT_EQ(line.Help, row.Help) << shown;
        EXPECT_EQ(line.Version, row.Version) << shown;
        EXPECT_EQ(line.HaveFolder, row.HaveFolder) << shown;
        EXPECT_EQ(line.Folder, row.Folder) << shown;
    }
}

TEST(CommandLineTest, UsageErrorsNameTheFirstProblem) {
    struct {
        Args Arguments;
        const char* Error;
    } const cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x", "--frobnicate"}, "unknown option '-x'"},
        {{"-ej"}, "unknown option '-ej'"},
        {{"a", "b"}, "only one FOLDER may be given"},
        {{""}, "FOLDER is empty"},
        {{"--", ""}, "FOLDER is empty"},
        {{"--lang"}, "option '--lang' needs a value"},
        {{"--lang", "de"}, "--lang takes ru or en, not 'de'"},
        {{"--lang="}, "--lang takes ru or en, not ''"},
        {{"--json=yes"}, "option '--json' takes no value"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ParseCommandLine(row.Arguments).Error, row.Error) << row.Error;
    }
    // The JSON switch still counts, so the error can be reported as a document.
    EXPECT_TRUE(ParseCommandLine({"--frobnicate", "--json"}).Json);
}

TEST(CommandLineTest, HelpSaysWhatTheMarksMean) {
    const std::string help = UsageText();
    EXPECT_EQ(help.rfind("usage: rot-check", 0), 0u);
    for (const char* part : {"[!!!]  offending", "[???]  questionable", "remove it",
                             "-e, --explain", "--lang ru|en", "-h, --help", "-V, --version"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

TEST(CommandLineTest, UnusableFolders) {
    TTempDir dir;
    TPlatform& platform = TPlatform::Default();
    dir.MakeFolder("empty");
    dir.WriteFile("file.txt", "text");
    EXPECT_EQ(UnusableFolderText(dir.Path(), platform), "");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("empty"), platform), "");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("missing"), platform),
              platform.SystemErrorMessage(errFileNotFound));
    EXPECT_EQ(UnusableFolderText(dir.PathOf("file.txt"), platform),
              platform.SystemErrorMessage(errDirectoryName));
    EXPECT_NE(UnusableFolderText(dir.PathOf("file.txt"), platform), "");
}

}  // namespace
