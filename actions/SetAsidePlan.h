// Which files a set-aside run moves: read off a check's report, each with what it was when it
// was judged.
#pragma once

#include <vector>

#include "actions/RunReport.h"
#include "writer/SetAside.h"

// The offending archives of report's closing list that lie directly in a scanned folder, the
// official archives and the modification's own files (as TPlatform::JoinPath finds them) left
// out. Reads only.
std::vector<TSetAsideFile> PlanSetAside(const TRunReport& report, TPlatform& platform);
