#include "app/ConsoleFrontEnd.h"

void TConsoleFrontEnd::AppendLine(const std::string& line) {
    // One write a line, flushed: on a large installation the lines are the progress.
    if (!FQuiet) FPlatform.WriteStandardOutput(line + "\n");
}

// The log already ends with the run's closing line; the box only decides the exit status.
void TConsoleFrontEnd::ShowClosingBox(const std::string&, const std::string&, unsigned flags) {
    FFailed = (flags & mbIconError) != 0;
}
