/*
 * Words a gap from its closing code; a damaged archive without its kept report gets the same
 * reason as a folder without official archives.
 */
#include "actions/NamesGap.h"

std::string NamesGapLine(const TNamesGap& gap, TLanguage language) {
    return gap.Entry.Path + ClosingNoteText(gap.Entry.Code, language);
}

std::string NamesGapReasonText(const TNamesGap& gap, TLanguage language) {
    if (gap.Entry.Code == ccMissingOfficial) return MissingOfficialReasonText(language);
    if (gap.Entry.Code == ccDamagedOfficial && gap.Damaged)
        return UnreadableOfficialReasonText(*gap.Damaged, language);
    return NoOfficialArchiveReasonText(language);
}
