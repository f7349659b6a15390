// The JSON report of RoT's own files: a folder that could not be read is no missing file, and a
// damaged file carries the error that made it so.
#include <gtest/gtest.h>

#include <string>

#include "app/console/JsonReport.h"

namespace {

// Each row puts one mod file into a report that stopped at rsModFiles, then searches the JSON text
// for its state code and its error.
TEST(JsonReportTest, EachStateOfAModFileHasItsCode) {
    const std::string denied = "Access denied";
    struct {
        const char* Name;
        TModFile File;
        const char* Code;
        const char* Error;  // empty: the reason carries none
    } const cases[] = {
        {"folder not entered", {"/g/Maps/x.h5m", false, denied, ""}, "folderUnreadable", ""},
        {"missing", {"/g/Maps/x.h5m", false, "", ""}, "missing", ""},
        {"present", {"/g/Maps/x.h5m", true, "", ""}, "present", ""},
        {"cut short",
         {"/g/Maps/x.h5m", true, "", "Invalid file - not a PKZip file"},
         "modFileDamaged",
         "Invalid file - not a PKZip file"},
        {"empty",
         {"/g/Maps/x.h5m", true, "", "the file is empty (0 bytes)"},
         "modFileDamaged",
         "the file is empty (0 bytes)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        TRunReport report;
        report.Stop = rsModFiles;
        report.ModFiles = {row.File};
        const std::string json = JsonReport(report, lgEnglish);
        // All four codes are looked for in each row, so a report that carries a second code beside
        // the right one fails as well. The key is part of the search, which keeps a word such as
        // "missing" elsewhere in the JSON from counting.
        for (const char* code : {"folderUnreadable", "missing", "present", "modFileDamaged"}) {
            const bool expected = std::string(code) == row.Code;
            EXPECT_EQ(json.find(std::string("\"code\": \"") + code + "\"") != std::string::npos,
                      expected)
                << code << "\n"
                << json;
        }
        // The row for the folder not entered expects no error key, although its file carries
        // "Access denied". Error is an empty string, not null, in rows without one, so reading its
        // first character is valid.
        const bool hasError = json.find("\"error\": \"") != std::string::npos;
        EXPECT_EQ(hasError, *row.Error != '\0') << json;
        if (*row.Error != '\0') {
            EXPECT_NE(json.find(std::string("\"error\": \"") + row.Error + "\""), std::string::npos)
                << json;
        }
    }
}

}  // namespace
