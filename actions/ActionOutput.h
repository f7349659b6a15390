// How every action reports, to whichever front end shows it: the lines of its log, each with
// what it is and its reason, what it says beside the log, mods judged and gaps in their names as
// events, questions to confirm, and the pauses that let a window keep up. Every event has a
// default rendering into lines, so a front end that shows a plain log needs AppendLine alone.
// Nothing here knows a console or a window.
#pragma once

#include <string>
#include <vector>

#include "actions/NamesGap.h"
#include "checker/Verdict.h"
#include "writer/SetAside.h"

// What a line of a check's log is, for a front end that does more with it than show it.
enum TLineKind {
    lkStep,             // a step of the run, a gate, or a blank separator
    lkModFile,          // the test of one of the modification's files
    lkOfficialArchive,  // the reading of an official archive
    lkVerdict,          // a verdict of the scan
    lkEnd,              // the run's last word: it passed, failed for the entries below, or failed
    lkClosingEntry,     // an entry of the closing list
};

// One line of a check's log: its text as shown, names escaped, what it is, and where what it
// names stands in the run's report (in ModFiles, OfficialArchives, Verdicts or ClosingList, as
// its kind says). The report holds it by the time the line's reason comes.
struct TLogLine {
    const std::string& Text;
    TLineKind Kind = lkStep;
    size_t Subject = 0;
};

// Where the reserved names mods are judged against came from.
struct TNamesSource {
    bool FromFile = false;
    std::string Path;  // the installation's root, or the names file
    size_t Count = 0;  // names in the set
};

// How judging mods ended: a file offends; else some file (or the list) could not be read; else
// every file was read and none offends.
enum TModsResult { mrOffending, mrIncomplete, mrClean };

class TActionOutput : public TSetAsideOutput {
  public:
    // Empties the log.
    virtual void ClearLog() {}
    // Appends one line to the log; an empty line is a blank separator.
    virtual void AppendLine(const std::string& line) = 0;
    // A line of a check's log: appended by default.
    virtual void LogLine(const TLogLine& line) { AppendLine(line.Text); }
    // Gives the line appended last its reason, in the action's language. Comes after each
    // gate line, check line, scanning line, verdict line and line of the closing list; a front
    // end that shows no reasons ignores it.
    virtual void ExplainLine(const std::string& reason) { (void)reason; }
    // Whether ExplainLine shows anything: a reason nobody shows is never worded.
    virtual bool ShowsReasons() const { return true; }
    // Progress said beside the log, and what stopped or failed the action (one line each,
    // escaped where it echoes a name). Both go to the log unless a front end says otherwise.
    void Say(const std::string& line) override { AppendLine(line); }
    void Complain(const std::string& line) override { AppendLine(line); }
    // What an action makes rather than logs (a names file, the list of installations), as it
    // stands.
    virtual void WriteText(const std::string& text) { (void)text; }
    // A remark beside it, as it stands: whole lines, each ended.
    virtual void Remark(const std::string& text) { (void)text; }

    // Judging mods and collecting reserved names, in the action's language. Texts here are
    // not yet escaped: each front end shows them its own way. The names are whole and come
    // from source...
    virtual void NamesRead(const TNamesSource& source) { (void)source; }
    // ...or they cannot be had, for each gap the check's closing list would hold. Each gap's
    // line is complained of by default.
    virtual void NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage language);
    // ...or the names file cannot be used: why, naming it. Complained of by default.
    virtual void NamesFileRefused(const std::string& why);
    // One file judged: its line by default, and its reason, worded only when this front end
    // shows reasons.
    virtual void Judged(const TVerdict& verdict, TLanguage language);
    // One archive inside a file judged (a mod as downloaded), after the file's own: as a file
    // judged by default.
    virtual void JudgedInside(const TVerdict& verdict, TLanguage language) {
        TActionOutput::Judged(verdict, language);
    }
    // The list of files could not be read to its end: why. Complained of by default.
    virtual void ListUnreadable(const std::string& why);
    // The mods are judged.
    virtual void ModsJudged(TModsResult result, const std::string& listError) {
        (void)result;
        (void)listError;
    }

    // Whether the player wants the files of lines moved into set (or, for a restore, brought
    // back from it); a front end that cannot ask answers no.
    virtual bool Confirm(const std::string& set, const std::vector<std::string>& lines) {
        (void)set;
        (void)lines;
        return false;
    }
    // Handles whatever input waits (repaints, clicks) and returns when none is left.
    virtual void ProcessMessages() {}
    // The check's closing box; returns when it is dismissed.
    virtual void ShowClosingBox(const std::string& text, const std::string& caption,
                                unsigned flags) {
        (void)text;
        (void)caption;
        (void)flags;
    }
    // Enables or disables what would start another action while one runs.
    virtual void SetControlsEnabled(bool enabled) { (void)enabled; }
};

// Shows nothing, for a run whose report alone is wanted.
class TSilentOutput : public TActionOutput {
  public:
    void AppendLine(const std::string&) override {}
    void Complain(const std::string&) override {}
    bool ShowsReasons() const override { return false; }
};
