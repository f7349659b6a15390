#include "actions/ActionOutput.h"

#include "checker/CheckerTexts.h"
#include "platform/Utf8.h"

void TActionOutput::NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage language) {
    for (const TNamesGap& gap : gaps)
        Complain(EscapeControlCharacters(NamesGapLine(gap, language)));
}

void TActionOutput::NamesFileRefused(const std::string& why) {
    Complain(EscapeControlCharacters(why));
}

void TActionOutput::Judged(const TVerdict& verdict, TLanguage language) {
    AppendLine(EscapeControlCharacters(JudgedLine(verdict)));
    if (ShowsReasons()) ExplainLine(EscapeControlCharacters(VerdictReasonText(verdict, language)));
}

void TActionOutput::ListUnreadable(const std::string& why) {
    Complain(EscapeControlCharacters(why));
}
