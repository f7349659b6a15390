// What the writer tells while it works, to whichever front end shows it: the files it moves,
// those it does not and those a restore leaves in the set, as events; the rest as lines. Every
// path it names goes through ShownPath, the one place a front end shapes and escapes it. Each
// event is said by default as the log says it, so a front end that shows lines needs only Say
// and Complain.
#pragma once

#include <string>

#include "platform/Texts.h"

// A file moved, or one a plan would move: into the set, or back from it.
struct TFileMoved {
    enum TWay { fmSetAside, fmWouldSetAside, fmRestored, fmWouldRestore };
    TWay Way = fmSetAside;
    std::string From;
    std::string To;
};

// A file a run was to move and did not.
struct TFileNotMoved {
    enum TWhy {
        nmChanged,     // replaced or removed since the check judged it
        nmCannotMove,  // the system refused: Reason says why
        nmOccupied,    // a restore: a file is already where it goes back
    };
    // What became of the run with a refused move.
    enum TThen {
        ntGoesOn,        // the other files are still tried
        ntNothingMoved,  // it stops, and nothing had moved
        ntStopped,       // it stops, and what moved before is recorded in Journal
    };
    TWhy Why = nmChanged;
    std::string File;
    std::string Reason;
    TThen Then = ntGoesOn;
    std::string Journal;
};

class TSetAsideOutput {
  public:
    virtual ~TSetAsideOutput() = default;
    // Progress, and what stopped or failed the run: whole lines, their paths already shown.
    virtual void Say(const std::string& line) = 0;
    virtual void Complain(const std::string& line) = 0;
    // Comes with a complaint whose cause is denied access, which an administrator may overcome.
    virtual void AccessDenied() {}
    // path as this front end shows it: whole and escaped by default.
    virtual std::string ShownPath(const std::string& path) const;

    // Said by default: a move, or a move planned, as progress.
    virtual void FileMoved(const TFileMoved& moved, TLanguage language);
    // Complained of by default.
    virtual void FileNotMoved(const TFileNotMoved& file, TLanguage language);
    // A restore left path in the set: complained of by default.
    virtual void LeftInSet(const std::string& path, TLanguage language);
};
