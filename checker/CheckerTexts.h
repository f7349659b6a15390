// The checker's texts in the log's two languages: the scanning line, the verdict lines, and the
// reasons of verdicts and of the official archives. Every text is kept here once.
#pragma once

#include <initializer_list>
#include <string>

#include "checker/Verdict.h"

enum TLanguage { lgRussian, lgEnglish };

// text with "%1", "%2" ... replaced by the values in order.
std::string FillText(const std::string& text, std::initializer_list<std::string> values);

// The line logged before an official archive is read.
std::string ScanningLine(const std::string& path, TLanguage language);
// "[!!!]  " or "[???]  " and the path: the same in every language.
std::string VerdictLine(const TVerdict& verdict);
// Why the verdict went its way, in one line.
std::string VerdictReasonText(const TVerdict& verdict, TLanguage language);
// What became of an official archive, in one line.
std::string OfficialArchiveText(const TOfficialArchiveReport& archive, TLanguage language);
// The error of a path that names a folder where an archive should be.
std::string FolderInsteadOfFileText(TLanguage language);
// Why an official archive that could not be read fails the check.
std::string UnreadableOfficialReasonText(const TOfficialArchiveReport& archive, TLanguage language);
// Why a data folder without any official archive fails the check.
std::string NoOfficialArchiveReasonText(TLanguage language);
