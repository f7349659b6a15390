/*
 * Puts each event of a run into one line of text in the chosen language, with its paths shaped by
 * ShownPath, and passes it to Say for progress or to Complain for the rest.
 */
#include "writer/SetAsideOutput.h"

#include "platform/Utf8.h"
#include "writer/WriterTexts.h"

std::string TSetAsideOutput::ShownPath(const std::string& path) const {
    return EscapeControlCharacters(path);
}

void TSetAsideOutput::FileMoved(const TFileMoved& moved, TLanguage language) {
    // Indexed by TWay, so the texts must stand in the order of that enum.
    static constexpr const TText* Ways[] = {&WriterTexts::Moved, &WriterTexts::WouldMove,
                                            &WriterTexts::Restored, &WriterTexts::WouldRestore};
    Say(Ways[moved.Way]->In(language) + ShownPath(moved.From) + " -> " + ShownPath(moved.To));
}

void TSetAsideOutput::FileNotMoved(const TFileNotMoved& file, TLanguage language) {
    switch (file.Why) {
        case TFileNotMoved::nmChanged:
            Complain(WriterTexts::Changed.Filled(language, {ShownPath(file.File)}));
            return;
        case TFileNotMoved::nmOccupied:
            Complain(WriterTexts::NotRestored.Filled(language, {ShownPath(file.File)}));
            return;
        // Leaves the switch for the longer line below, which also needs the reason and what became
        // of the run.
        case TFileNotMoved::nmCannotMove:
            break;
    }
    std::string line =
        WriterTexts::CannotMove.In(language) + ShownPath(file.File) + ": " + file.Reason;
    // The journal is named only when earlier moves are recorded in it. With ntGoesOn the line ends
    // at the reason.
    if (file.Then == TFileNotMoved::ntStopped)
        line += WriterTexts::Stopped.In(language) + ShownPath(file.Journal);
    if (file.Then == TFileNotMoved::ntNothingMoved) line += WriterTexts::NothingMoved.In(language);
    Complain(line);
}

void TSetAsideOutput::LeftInSet(const std::string& path, TLanguage language) {
    Complain(WriterTexts::LeftInSet.In(language) + ShownPath(path));
}
