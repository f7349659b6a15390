#include "actions/ActionOutput.h"

#include "checker/CheckerTexts.h"
#include "platform/Utf8.h"

void TActionOutput::NamesIncomplete(const std::vector<std::string>& lines,
                                    const std::vector<std::string>&) {
    for (const std::string& line : lines) Complain(EscapeControlCharacters(line));
}

void TActionOutput::NamesFileRefused(const std::string& why) {
    Complain(EscapeControlCharacters(why));
}

void TActionOutput::Judged(const TVerdict& verdict, const std::string& reason) {
    AppendLine(EscapeControlCharacters(JudgedLine(verdict)));
    ExplainLine(EscapeControlCharacters(reason));
}

void TActionOutput::ListUnreadable(const std::string& why) {
    Complain(EscapeControlCharacters(why));
}
