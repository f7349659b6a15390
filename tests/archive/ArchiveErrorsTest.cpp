#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "archive/AbConst.h"
#include "archive/AbExcept.h"

namespace {

TEST(ArchiveErrorsTest, EveryCodeHasItsOwnText) {
    std::string seen;
    for (const TAbError& error : AbErrors) {
        const TAbErrorCode code = error.Code;
        const std::string text = AbStrRes(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, AbStrRes(-1)) << code;
        EXPECT_EQ(seen.find("|" + text + "|"), std::string::npos) << "text used twice: " << text;
        seen += "|" + text + "|";
    }
}

TEST(ArchiveErrorsTest, ErrorsCarryCodeAndFixedText) {
    struct {
        const EAbException& Error;
        const char* ClassName;
        int Code;
        const char* Text;
    } const cases[] = {
        {EAbZipInvalid(), "EAbZipInvalid", 28, "Invalid file - not a PKZip file"},
        {EAbFileNotFound(), "EAbFileNotFound", 25, "File not found"},
        {EAbUserAbort(), "EAbUserAbort", 9, "Process aborted by user"},
        {EAbException(AbFullPathRequired), "EAbException", AbFullPathRequired,
         "Full Path Required"},
        {EAbInnerArchiveRefused(irDamaged), "EAbInnerArchiveRefused", 64, "Inner archive refused"},
    };
    for (const auto& row : cases) {
        EXPECT_STREQ(row.Error.ClassName(), row.ClassName);
        EXPECT_EQ(row.Error.ErrorCode(), row.Code) << row.ClassName;
        EXPECT_STREQ(row.Error.what(), row.Text) << row.ClassName;
    }
    // The table names the class each code is raised with, and every row is raised somewhere.
    ASSERT_EQ(std::size(AbErrors), std::size(cases));
    for (const TAbError& error : AbErrors) {
        int raised = 0;
        for (const auto& row : cases) {
            if (row.Code != error.Code) continue;
            ++raised;
            EXPECT_STREQ(row.Error.ClassName(), error.ClassName) << error.Code;
        }
        EXPECT_EQ(raised, 1) << error.Code;
    }
}

TEST(ArchiveErrorsTest, CodeOutsideTheTableHasTheUnknownText) {
    EXPECT_STREQ(AbStrRes(-1), "Unknown error");
    EXPECT_STREQ(EAbException(12345).what(), "Unknown error");
    EXPECT_EQ(EAbException(12345).ErrorCode(), 12345);
}

TEST(ArchiveErrorsTest, ZipInvalidIsAZipException) {
    try {
        throw EAbZipInvalid();
    } catch (const EAbZipException& error) {
        EXPECT_EQ(error.ErrorCode(), AbZipInvalid);
    }
}

}  // namespace
