#include <gtest/gtest.h>

#include <string>

#include "archive/AbConst.h"
#include "archive/AbExcept.h"

namespace {

TEST(ArchiveErrorsTest, EveryCodeHasItsOwnText) {
    std::string seen;
    for (TAbErrorCode code : AbErrorCodes) {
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
    };
    for (const auto& row : cases) {
        EXPECT_STREQ(row.Error.ClassName(), row.ClassName);
        EXPECT_EQ(row.Error.ErrorCode(), row.Code) << row.ClassName;
        EXPECT_STREQ(row.Error.what(), row.Text) << row.ClassName;
    }
}

TEST(ArchiveErrorsTest, ZipInvalidIsAZipException) {
    try {
        throw EAbZipInvalid();
    } catch (const EAbZipException& error) {
        EXPECT_EQ(error.ErrorCode(), AbZipInvalid);
    }
}

}  // namespace
