/*
 * Sends log text to the standard output through Write, which passes it on at once or gathers it in
 * FHeld until Flush. Complain and Remark flush first, so their stderr text comes after the log so
 * far. FWriteStatus keeps the first failure and stops later output.
 */
#include "app/console/ConsoleFrontEnd.h"

namespace {

// Puts a reason under the path of the line it explains.
constexpr const char* ReasonIndent = "       ";

constexpr size_t BlockSize = 64 * 1024;

}  // namespace

TConsoleFrontEnd::~TConsoleFrontEnd() {
    try {
        Flush();
    } catch (...) {
        // Only exhausted memory gets here, on the way out already.
    }
}

void TConsoleFrontEnd::AppendLine(const std::string& line) {
    if (!FQuiet) Write(line + "\n");
}

void TConsoleFrontEnd::ExplainLine(const std::string& reason) {
    if (!FQuiet && FExplain) Write(ReasonIndent + reason + "\n");
}

void TConsoleFrontEnd::Write(std::string_view text) {
    if (!FWriteStatus.IsOk()) return;
    if (!FInBlocks) {
        FWriteStatus = FPlatform.WriteStandardOutput(text);
        return;
    }
    FHeld += text;
    if (FHeld.size() >= BlockSize) Flush();
}

void TConsoleFrontEnd::Flush() {
    if (FWriteStatus.IsOk() && !FHeld.empty()) FWriteStatus = FPlatform.WriteStandardOutput(FHeld);
    // Cleared after a failure too, so text that could not be written is dropped, not tried again.
    FHeld.clear();
}

void TConsoleFrontEnd::Complain(const std::string& line) {
    Flush();
    FPlatform.WriteStandardError("rot-check: " + line + "\n");
}

void TConsoleFrontEnd::Remark(const std::string& text) {
    Flush();
    FPlatform.WriteStandardError(text);
}
