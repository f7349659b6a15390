/*
 * Picks the text that tells the player how to get past a failed check. The first match wins: the
 * set-aside menu item, then a folder that is not the game's, then the reason in report.Stop.
 */
#include "app/window/PlayRemedy.h"

#include "actions/GateRules.h"
#include "app/window/WindowTexts.h"

std::string SetAsideWayOutText(TLanguage language) {
    return WindowTexts::SetAsideWayOut.Filled(language, {WindowTexts::SetAsideItem.In(language)});
}

std::string PlayRemedyText(const TRunReport& report, bool canSetAside, TLanguage language) {
    if (canSetAside) return SetAsideWayOutText(language);
    if (report.NotGameFolder) return WindowTexts::NotGameFolderRemedy.In(language);
    switch (report.Stop) {
        case rsEditionGate:
            return WindowTexts::EditionRemedy.In(language);
        case rsVersionGate:
            return WindowTexts::VersionRemedy.Filled(language, {LowestVersionText()});
        case rsModFiles:
            return WindowTexts::ModFilesRemedy.In(language);
        case rsError:
            return WindowTexts::ErrorRemedy.In(language);
        // Leaves the switch for the fallback below, as a Stop value without a case does.
        case rsNone:
            break;
    }
    return WindowTexts::ClosingListRemedy.In(language);
}
