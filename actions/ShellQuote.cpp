/*
 * Quotes text as one shell word; outside Windows an inner ' becomes '\'', closing, escaping,
 * reopening.
 */
#include "actions/ShellQuote.h"

std::string ShellQuoted(const std::string& text, TPlatform& platform) {
    if (platform.IsWindows()) return "\"" + text + "\"";
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
