#include "actions/InstallationList.h"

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

std::string InstallationChoiceNote(const TInstallationSearch& search) {
    if (search.Found.empty()) {
        std::string text =
            "rot-check: no FOLDER was given, and no installation of the game was found.\n"
            "Looked in:\n";
        return text + PlacesText(search, false) +
               "Pass the installation folder: rot-check FOLDER\n";
    }
    const TFoundInstallation& first = search.Found.front();
    std::string text = "rot-check: checking " + EscapeControlCharacters(first.Folder) +
                       " (found in " + EscapeControlCharacters(first.Source) + ")\n";
    if (search.Found.size() > 1) {
        text += "rot-check: other installations found:\n";
        for (size_t i = 1; i < search.Found.size(); ++i) {
            text += "  " + EscapeControlCharacters(search.Found[i].Folder) + " (" +
                    EscapeControlCharacters(search.Found[i].Source) + ")\n";
        }
        text +=
            "rot-check: to check another one, pass its folder: rot-check FOLDER "
            "(rot-check --list lists them all)\n";
    }
    return text;
}

std::string InstallationListingNote(const TInstallationSearch& search) {
    if (search.Found.empty()) {
        return "rot-check: no installation of the game was found.\nLooked in:\n" +
               PlacesText(search, false);
    }
    const std::string empty = PlacesText(search, true);
    return empty.empty() ? empty : "rot-check: nothing found in:\n" + empty;
}

size_t ListInstallations(TPlatform& platform, TActionOutput& output) {
    const TInstallationSearch search = SearchInstallations(platform);
    output.WriteText(InstallationListing(search));
    // The listing stays one line per installation; where nothing was found goes aside.
    output.Remark(InstallationListingNote(search));
    return search.Found.size();
}
