// The report of the last launch that did not start the game, kept where a player can find it
// after a launcher showed nothing.
#pragma once

#include <string>

#include "platform/Platform.h"

// $XDG_STATE_HOME/rot-check/last-play.txt, or ~/.local/state/rot-check/last-play.txt when that
// is unset or not absolute; empty when there is no home folder either.
std::string PlayReportPath(TPlatform& platform);

// Puts text in place of the report at PlayReportPath: written whole to a new file first, then
// renamed over the earlier copy, so a reader never meets half a report and a link planted in
// its place is replaced, never written through. The folders on the way are made when missing.
TStatus WritePlayReport(TPlatform& platform, const std::string& text);
