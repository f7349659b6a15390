// The checker's texts in the log's two languages: the scanning line, the verdict lines, and the
// reasons of verdicts and of the official archives. Every text is kept here once.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>

#include "checker/Verdict.h"
#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "platform/Texts.h"

// The line logged before an official archive is read.
std::string ScanningLine(const std::string& path, TLanguage language);
// "[!!!]  " or "[???]  " and the path: the same in every language.
std::string VerdictLine(const TVerdict& verdict);
// A verdict on a mod judged before it is installed: "[!!!]  " when it offends, "[ OK]  " when it
// was read and found clean, "[???]  " when it could not be judged; then the path.
std::string JudgedLine(const TVerdict& verdict);
// Whether the verdict rests on the whole archive having been read.
bool IsJudged(const TVerdict& verdict);
// Whether the verdict is on an archive that could not be read, so the check could not judge it.
bool IsUnreadArchive(const TVerdict& verdict);
// Why the verdict went its way, in one line.
std::string VerdictReasonText(const TVerdict& verdict, TLanguage language);
// What became of an official archive, in one line.
std::string OfficialArchiveText(const TOfficialArchiveReport& archive, TLanguage language);
// The error of a path that names a folder where an archive should be.
std::string FolderInsteadOfFileText(TLanguage language);
// Why an official archive that could not be read fails the check.
std::string UnreadableOfficialReasonText(const TOfficialArchiveReport& archive, TLanguage language);
// Why an official archive missing beside others fails the check.
std::string MissingOfficialReasonText(TLanguage language);
// Why a data folder without any official archive fails the check.
std::string NoOfficialArchiveReasonText(TLanguage language);

// Why an open or another call failed, in language (SystemErrorText).
std::string OpenErrorText(const EFOpenError& error, TPlatform& platform, TLanguage language);
std::string StatusText(const TStatus& status, TPlatform& platform, TLanguage language);
// Why a listed name names no file.
std::string NameTooLongText(TLanguage language);
std::string NameHoldsNulText(TLanguage language);

// An archive error's message in language: the English messages are the archive layer's own.
std::string ArchiveErrorText(const std::exception& error, TLanguage language);
// What error, an archive error's message, comes to in plain words, with the message after them
// in parentheses; error alone for rfOther.
std::string ReadErrorText(const std::string& error, TReadFault fault, TLanguage language);
// Why an official archive that is there counts as damaged, beyond an archive error.
std::string EmptyArchiveText(TLanguage language);
std::string NoEntryText(TLanguage language);
std::string CutShortText(int64_t entries, int64_t counted, TLanguage language);
std::string DirectoryTooLargeText(uint64_t mebibytes, TLanguage language);
std::string OutOfMemoryText(TLanguage language);
// Why a scanned folder that could not be listed fails the check.
std::string UnlistedFolderReasonText(const TVerdict& verdict, TLanguage language);
// What follows a path on the closing list: empty for an offending archive, else two blanks, a
// dash and what the entry is.
std::string ClosingNoteText(TClosingCode code, TLanguage language);
