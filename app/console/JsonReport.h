// A check run's report as one JSON document, in UTF-8, and the document a usage error gives.
#pragma once

#include <cstddef>
#include <string>

#include "actions/ActionOutput.h"
#include "actions/RunReport.h"

// The version of the documents' layout; raised when a key changes meaning or goes away.
inline constexpr int JsonSchemaVersion = 3;

// The report as JSON: root, edition, executable version and the version required, the gate that
// failed and each gate's reason, the modification's files, the official archives, every verdict
// with its reason, the closing list with reasons, and the result. Reasons are in language.
std::string JsonReport(const TRunReport& report, TLanguage language);

// A document naming an error that kept the check from running: kind "usage" or "folder".
std::string JsonErrorReport(const std::string& kind, const std::string& message);

// The mods' report, written as it goes so that a batch of any size costs no memory: the head,
// one part per file in the order judged, and the tail. Together they make one JSON document.
std::string JsonModsHead(const TNamesSource& source);
std::string JsonModsFile(const TVerdict& verdict, TLanguage language, bool first);
// listError, when not empty, says why the list of files could not be read to its end.
std::string JsonModsTail(TModsResult result, const std::string& listError);
