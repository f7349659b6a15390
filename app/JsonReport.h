// A check run's report as one JSON document, in UTF-8.
#pragma once

#include <string>

#include "app/RunReport.h"

// The report as JSON: root, edition, executable version, the gate that failed, the
// modification's files, every verdict, the offending archives and the result.
std::string JsonReport(const TRunReport& report);
