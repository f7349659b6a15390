#include "actions/InstallationList.h"

#include "actions/InstallationListTexts.h"
#include "platform/Utf8.h"

namespace {

// One line per place, each with why it gave nothing; with onlyEmpty, the places that gave
// nothing alone.
std::string PlacesText(const TInstallationSearch& search, bool onlyEmpty) {
    std::string text;
    for (const TSearchedPlace& place : search.Places) {
        if (place.Nothing.empty()) {
            if (!onlyEmpty) text += "  " + EscapeControlCharacters(place.Where) + "\n";
        } else {
            text += "  " + EscapeControlCharacters(place.Where) + ": " +
                    EscapeControlCharacters(place.Nothing) + "\n";
        }
    }
    return text;
}

}  // namespace

std::string InstallationListing(const TInstallationSearch& search) {
    std::string text;
    for (const TFoundInstallation& found : search.Found) {
        // A folder or a registry value may hold a tab or a line break; the listing's columns
        // and lines must stay its own.
        text += EscapeControlCharacters(found.Folder) + "\t" +
                EscapeControlCharacters(found.Source) + "\n";
    }
    return text;
}

std::string InstallationChoiceNote(const TInstallationSearch& search, TLanguage language) {
    using namespace InstallationListTexts;
    if (search.Found.empty()) {
        return NoFolderNoGame.In(language) + PlacesText(search, false) + PassFolder.In(language);
    }
    const TFoundInstallation& first = search.Found.front();
    std::string text = Checking.Filled(
        language, {EscapeControlCharacters(first.Folder), EscapeControlCharacters(first.Source)});
    if (search.Found.size() > 1) {
        text += OthersFound.In(language);
        for (size_t i = 1; i < search.Found.size(); ++i) {
            text += "  " + EscapeControlCharacters(search.Found[i].Folder) + " (" +
                    EscapeControlCharacters(search.Found[i].Source) + ")\n";
        }
        text += CheckAnother.In(language);
    }
    return text;
}

std::string InstallationListingNote(const TInstallationSearch& search, TLanguage language) {
    using namespace InstallationListTexts;
    if (search.Found.empty()) return NoGame.In(language) + PlacesText(search, false);
    const std::string empty = PlacesText(search, true);
    return empty.empty() ? empty : NothingIn.In(language) + empty;
}

size_t ListInstallations(TPlatform& platform, TLanguage language, TActionOutput& output) {
    const TInstallationSearch search = SearchInstallations(language, platform);
    output.WriteText(InstallationListing(search));
    // The listing stays one line per installation; where nothing was found goes aside.
    output.Remark(InstallationListingNote(search, language));
    return search.Found.size();
}
