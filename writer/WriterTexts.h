// What the writer says, in the log's two languages. "{}" stands for the path a text is about.
#pragma once

#include <string>

#include "checker/CheckerTexts.h"
#include "writer/SetAsideJournal.h"

struct TWriterTexts {
    const char* Moved;
    const char* WouldMove;
    const char* Restored;
    const char* WouldRestore;
    const char* NothingToSetAside;
    const char* NothingToRestore;
    const char* CannotWrite;
    const char* NothingMoved;
    const char* NothingMovedLine;
    const char* RunAsAdministrator;
    const char* Locked;
    const char* IsLink;
    const char* CannotMove;
    const char* CannotJournal;
    const char* Stopped;
    const char* NotRestored;
    const char* Missing;
    const char* MissingMore;
    const char* Changed;
    const char* CannotFlush;
    const char* LeftInSet;
    const char* SetNotRemoved;
    const char* CannotRemove;
    const char* FromLayout;
    const char* FromLayoutEnd;
    const char* Interrupted;
    const char* JournalRefused;
    const char* JournalMissing;
    const char* JournalEmpty;
    const char* JournalFolder;
    const char* JournalTooLarge;
    const char* JournalElsewhere;
    const char* NamesFolder;
    const char* UnknownRecord;
    const char* OutsideFolders;
    const char* NotPlainName;
    const char* FolderChanged;
};

const TWriterTexts& WriterTexts(TLanguage language);

// text with its "{}" replaced by what.
std::string Fill(const char* text, const std::string& what);
// Why a journal line was refused.
const char* JournalFaultText(TJournalFault fault, TLanguage language);
