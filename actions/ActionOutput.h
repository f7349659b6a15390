// How every action reports, to whichever front end shows it: the lines of its log with their
// reasons, what it says beside the log, mods judged, questions to confirm, and the pauses that
// let a window keep up. Nothing here knows a console or a window.
#pragma once

#include <string>
#include <vector>

#include "checker/Verdict.h"
#include "writer/SetAside.h"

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

    // Judging mods and collecting reserved names. Texts here are not yet escaped: each front
    // end shows them its own way. The names are whole and come from source...
    virtual void NamesRead(const TNamesSource& source) { (void)source; }
    // ...or they cannot be had: one line for each gap the check's closing list would hold
    // (a damaged or missing official archive, no data folder), and its reason. Each line is
    // complained of by default.
    virtual void NamesIncomplete(const std::vector<std::string>& lines,
                                 const std::vector<std::string>& reasons);
    // ...or the names file cannot be used: why, naming it. Complained of by default.
    virtual void NamesFileRefused(const std::string& why);
    // One file judged, with its reason in the action's language: its line and reason by
    // default.
    virtual void Judged(const TVerdict& verdict, const std::string& reason);
    // One archive inside a file judged (a mod as downloaded), after the file's own: its line
    // and reason by default.
    virtual void JudgedInside(const TVerdict& verdict, const std::string& reason) {
        TActionOutput::Judged(verdict, reason);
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
