// A gap in the reserved names: why no mod may be judged against an installation's names. Each
// gap carries what its words are made of.
#pragma once

#include <optional>
#include <string>

#include "checker/CheckerTexts.h"
#include "checker/Verdict.h"

struct TNamesGap {
    // The entry the check's closing list would hold: a damaged or missing official archive, or
    // the data folder without any.
    TClosingEntry Entry;
    // The damaged archive as it was read, with a damaged one.
    std::optional<TOfficialArchiveReport> Damaged;
};

// The gap's line, as the closing list writes it; not escaped.
std::string NamesGapLine(const TNamesGap& gap, TLanguage language);
// Why the gap keeps the names from being whole, as the check's closing list says it.
std::string NamesGapReasonText(const TNamesGap& gap, TLanguage language);
