#include "app/ConsoleFrontEnd.h"

namespace {

// Puts a reason under the path of the line it explains.
constexpr const char* ReasonIndent = "       ";

}  // namespace

void TConsoleFrontEnd::AppendLine(const std::string& line) {
    // One write a line, flushed: on a large installation the lines are the progress.
    if (!FQuiet) Write(line + "\n");
}

void TConsoleFrontEnd::ExplainLine(const std::string& reason) {
    if (!FQuiet && FExplain) Write(ReasonIndent + reason + "\n");
}

void TConsoleFrontEnd::Write(std::string_view text) {
    if (FWriteError == errSuccess) FWriteError = FPlatform.WriteStandardOutput(text);
}

// The log already ends with the run's closing line; the box only decides the exit status.
void TConsoleFrontEnd::ShowClosingBox(const std::string&, const std::string&, unsigned flags) {
    FFailed = (flags & mbIconError) != 0;
}
