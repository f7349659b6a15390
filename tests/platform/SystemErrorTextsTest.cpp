/*
 * Checks how a failure code becomes the sentence shown in Russian or English. Codes the program
 * words itself must give fixed sentences, and the rest fall back to the system's message followed
 * by the code in brackets. Two tests use a platform wrapper with a predictable system message, so
 * both outcomes can be compared exactly. The test for errno codes runs on the default platform and
 * takes the expected fallback from that platform.
 */
#include "platform/SystemErrorTexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/Platform.h"

namespace {

// A system whose own texts are known, so that what is kept of them shows.
class TKnownTextsPlatform : public TPlatformWrapper {
  public:
    // Wraps the default platform and replaces only its error message.
    TKnownTextsPlatform() : TPlatformWrapper(TPlatform::Default()) {}
    // The code is part of the text, so a row that wrongly fell through to the system's message
    // would name the code it came from.
    std::string SystemErrorMessage(uint32_t code) override {
        return "system text " + std::to_string(code);
    }
};

// One code and its expected sentence in each language; the name serves only to label a failed
// check.
struct TWordedFailure {
    const char* Name;
    uint32_t Code;
    const char* Russian;
    const char* English;
};

// The failures a player meets, by the Windows codes both builds number them with.
const TWordedFailure WordedFailures[] = {
    {"ERROR_FILE_NOT_FOUND", 2, "Нет такого файла или папки", "No such file or folder"},
    {"ERROR_PATH_NOT_FOUND", 3, "Нет такого файла или папки", "No such file or folder"},
    {"ERROR_DIRECTORY", 267, "Это не папка", "Not a folder"},
    {"ERROR_INVALID_NAME", 123, "Недопустимое имя файла или папки",
     "The file or folder name is not valid"},
    {"ERROR_ACCESS_DENIED", 5, "Доступ запрещён", "Access denied"},
    {"ERROR_WRITE_PROTECT", 19, "Диск доступен только для чтения", "The disk is read-only"},
    {"ERROR_DISK_FULL", 112, "На диске нет места", "The disk is full"},
    {"ERROR_HANDLE_DISK_FULL", 39, "На диске нет места", "The disk is full"},
    {"ERROR_SHARING_VIOLATION", 32, "Файл занят другой программой",
     "The file is in use by another program"},
    {"ERROR_LOCK_VIOLATION", 33, "Часть файла заблокирована другой программой",
     "Another program has locked a part of the file"},
    {"ERROR_BUSY", 170, "Устройство или ресурс заняты", "The device or resource is busy"},
    {"ERROR_CANT_RESOLVE_FILENAME", 1921, "Путь идёт через ссылку, по которой не пройти",
     "The path goes through a link that cannot be followed"},
    {"ERROR_FILENAME_EXCED_RANGE", 206, "Слишком длинное имя файла или путь",
     "The file name or the path is too long"},
    {"ERROR_CRC", 23, "Ошибка ввода-вывода: диск или носитель, возможно, неисправен",
     "Input/output error: the disk or the medium may be faulty"},
    {"ERROR_IO_DEVICE", 1117, "Ошибка ввода-вывода: диск или носитель, возможно, неисправен",
     "Input/output error: the disk or the medium may be faulty"},
    {"not a regular file", errNotRegularFile, "Это не обычный файл", "Not a regular file"},
};

TEST(SystemErrorTextsTest, FailuresAPlayerMeetsAreTheProgramsOwnWordsInBothLanguages) {
    TKnownTextsPlatform os;
    for (const TWordedFailure& row : WordedFailures) {
        EXPECT_EQ(SystemErrorText(TStatus(row.Code), os, lgRussian), row.Russian) << row.Name;
        EXPECT_EQ(SystemErrorText(TStatus(row.Code), os, lgEnglish), row.English) << row.Name;
        // The exception carries the system's text as its message, yet its code must decide. With
        // code 5 it holds "system text 5" and still has to come out as the program's own sentence
        // for denied access.
        const EFOpenError open("/x", os.SystemErrorMessage(row.Code), row.Code);
        EXPECT_EQ(SystemErrorText(open, os, lgRussian), row.Russian) << row.Name;
    }
}

TEST(SystemErrorTextsTest, AnyOtherFailureKeepsTheSystemsTextWithItsCode) {
    TKnownTextsPlatform os;
    // Only the word before the number follows the language. The system's text is passed on
    // untranslated, so code 17 gives "system text 17" with "(код 17)" or "(code 17)" after it.
    EXPECT_EQ(SystemErrorText(TStatus(errNotSameDevice), os, lgRussian), "system text 17 (код 17)");
    EXPECT_EQ(SystemErrorText(TStatus(errNotSameDevice), os, lgEnglish),
              "system text 17 (code 17)");
    // With code 0 there is nothing to look up or to quote, so the message comes back without a
    // "(код 0)" at its end.
    EXPECT_EQ(SystemErrorText(EFOpenError("/x", "as it came", 0), os, lgRussian), "as it came")
        << "an open without a code keeps what it was given";
}

#ifndef _WIN32
// An errno that shares its Windows code with another keeps its own words (EPERM is not EACCES);
// one the program does not word keeps strerror's and says its errno.
TEST(SystemErrorTextsTest, ErrnosOfTheirOwnAreWordedToo_Linux) {
    TPlatform& os = TPlatform::Default();
    // This bit is combined with an errno to mark the code as one, so it cannot be mistaken for a
    // Windows code with the same number. On Linux EISDIR is 21, which makes the status 0x20000015,
    // while a plain 21 would be read as a Windows code.
    constexpr uint32_t ErrnoRange = 0x20000000;
    const struct {
        int Errno;
        const char* Russian;
        const char* English;
    } rows[] = {
        {EPERM, "Операция не разрешена", "Operation not permitted"},
        {EISDIR, "Это папка, а не файл", "It is a folder, not a file"},
        {EBUSY, "Устройство или ресурс заняты", "The device or resource is busy"},
        {ENOTDIR, "Это не папка", "Not a folder"},
        {ETXTBSY, "Файл занят другой программой", "The file is in use by another program"},
    };
    for (const auto& row : rows) {
        const TStatus status(ErrnoRange | static_cast<uint32_t>(row.Errno));
        EXPECT_EQ(SystemErrorText(status, os, lgRussian), row.Russian) << row.Errno;
        EXPECT_EQ(SystemErrorText(status, os, lgEnglish), row.English) << row.Errno;
    }
    // The suffix must show the bare errno, without the range bit: on Linux EOPNOTSUPP is 95, so
    // the text ends with "(errno 95)". The words before it are asked from the platform, because
    // they depend on the C library and its locale.
    const TStatus unworded(ErrnoRange | EOPNOTSUPP);
    EXPECT_EQ(
        SystemErrorText(unworded, os, lgEnglish),
        os.SystemErrorMessage(unworded.Code()) + " (errno " + std::to_string(EOPNOTSUPP) + ")");
}
#endif

}  // namespace
