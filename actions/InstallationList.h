// The installations the search finds, as the program lists them, and what it says about the
// places that gave none.
#pragma once

#include <string>

#include "actions/ActionOutput.h"
#include "probe/InstallationSearch.h"

// rot-check --list: every installation found, one a line, written through output; the places
// that gave none are remarked in language. The number found.
size_t ListInstallations(TPlatform& platform, TLanguage language, TActionOutput& output);

// One line per installation: the folder, a tab, the source.
std::string InstallationListing(const TInstallationSearch& search);

// What rot-check says on its error output when it checks the first installation found without
// being given a folder, or, when none was found, where it looked; in language.
std::string InstallationChoiceNote(const TInstallationSearch& search, TLanguage language);

// What rot-check --list says on its error output: every place that gave no installation, and
// why, in language. Empty when every place gave one.
std::string InstallationListingNote(const TInstallationSearch& search, TLanguage language);
