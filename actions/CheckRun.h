// One check run of an installation folder, from the click on the check button to the closing
// message box, written once for the window and the command line. The run reads only.
#pragma once

#include <string>
#include <utility>

#include "actions/ActionOutput.h"
#include "actions/RunReport.h"
#include "game/InstallationRoot.h"
#include "platform/Platform.h"
#include "platform/Utf8.h"

class TCheckRun {
  public:
    // The log and the reasons are written in language.
    explicit TCheckRun(TActionOutput& frontEnd, TPlatform& platform = TPlatform::Default(),
                       TLanguage language = lgRussian);

    // The check button: disables the controls, runs the check on root, and enables the controls
    // again on every path. A failure outside the run's guarded section passes on.
    void Button1Click(const TInstallationRoot& root);

    // One whole run on root; returns when the closing box is dismissed. Every failure inside
    // its checks, running out of memory and a failing front end included, ends in the error
    // lines and the error box. Only a failure of the frame around them passes on: telling the
    // edition, clearing the log, creating the checker, the error lines or the closing box.
    void RunCheck(const TInstallationRoot& root);

    // Writes a check line for each of the modification's two files and fails the run at the
    // first one that is missing or that is no sound archive, read whole.
    void CheckModFiles(const std::string& root);

    // Appends a line from the checker and lets waiting input through. Its lines are what the
    // step under way makes: the official archives read, then the verdicts of the scan.
    void AddLogLine(const std::string& line);

    // What the last run found.
    const TRunReport& Report() const { return FReport; }
    // The report, handed over whole: the run keeps none of it.
    TRunReport TakeReport() { return std::move(FReport); }

  private:
    // Writes the edition and version lines and fails the run at the first gate not passed.
    void CheckGates(const std::string& root, TGameEdition edition);
    // Before the edition gate fails: whether root is there, and holds anything of the game's.
    void TellNotGameFolder(const std::string& root);
    // The checks after the gates: collect the reserved names, scan the four folders, close the
    // log. Returns true when nothing is on the closing list.
    bool ConformancePass(class TRoTChecker& checker, const std::string& root);
    // After a passing check: how many archives could not be read, and which.
    void NoteUnreadArchives();
    // Lines the run writes itself; a name in one is escaped where it is put in.
    void Append(const std::string& line, TLineKind kind = lkStep, size_t subject = 0) {
        FFrontEnd.LogLine({line, kind, subject});
    }
    // A reason for the line appended last, its names escaped; worded by make only when the
    // front end shows reasons.
    template <typename TMake>
    void Explain(TMake&& make) {
        if (FFrontEnd.ShowsReasons()) FFrontEnd.ExplainLine(EscapeControlCharacters(make()));
    }
    void NoteVerdict(const TVerdict& verdict);
    void NoteOfficialArchive(const TOfficialArchiveReport& archive);

    TActionOutput& FFrontEnd;
    TPlatform& FPlatform;
    TLanguage FLanguage;
    TRunReport FReport;
    TLineKind FCheckerLines = lkStep;
};
