// The program's one window, in plain Win32: the label, the folder edit with its browse button,
// the check button, the read-only log pane and the status bar. It only adapts the shared check
// run to these controls; every decision of a run is made by TCheckRun. Reads nothing but the
// registry, the folder it is asked to check and archives dropped onto it; it moves files only
// when its log pane's menu is told to, through the set-aside engine, and writes only the one new
// shortcut that menu asks for on the desktop. Its members are defined by feature: the window
// and its controls in UMainForm.cpp; FolderBrowse.cpp; LogPane.cpp, LogPaneHint.cpp and
// LogPaneMenu.cpp; Play.cpp, Drops.cpp, SetAsideWindow.cpp and Elevation.cpp.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "actions/CheckRun.h"
#include "app/window/LineSubject.h"
#include "app/window/Win32Handles.h"

struct TListDialogContent;
struct TWorkflowOutcome;
struct TWorkflowWindow;
class TCollectedLines;

class TMainForm : public TActionOutput {
  public:
    explicit TMainForm(HINSTANCE instance);
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;
    ~TMainForm() override;

    // Creates the window, centred on the screen, with its controls laid out for the system's
    // DPI and the folder edit pre-filled from the registry, and shows it. False when the system
    // refuses to create it.
    bool Show(int showCommand);

    // What a start with --play came to.
    enum class TPlayOutcome {
        poGameStarted,  // the check passed and the game runs; the window never showed
        poShown,        // the window shows why the game did not start
        poNoWindow,     // the system refused to create the window
    };
    // Checks root without showing the window. When the check passes, starts the game in its bin
    // folder without waiting for it. Otherwise shows the window with root in the folder edit and
    // that check's log, as the check button leaves it, and says why the game did not start.
    TPlayOutcome Play(const TInstallationRoot& root, int showCommand);

    // Hands one message of a message loop to the window: its keyboard navigation (Tab between
    // the controls) first, then the window procedures.
    void Dispatch(MSG& message);

    // The run's view of the window. Lines, captions and box texts arrive in UTF-8 and are shown
    // through the wide functions, so they read correctly whatever code page the system uses.
    void ClearLog() override;
    void AppendLine(const std::string& line) override;
    // A check's line, kept with what it names for the reason box and the hint.
    void LogLine(const TLogLine& line) override;
    // Kept for the reason box of the line appended last.
    void ExplainLine(const std::string& reason) override;
    void ProcessMessages() override;
    void ShowClosingBox(const std::string& text, const std::string& caption,
                        unsigned flags) override;
    void SetControlsEnabled(bool enabled) override;
    // Dropped archives judged against names that are not whole: none is, and why is shown.
    void NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage language) override;
    // A dropped file's line, kept with its file for the reason box and the hint.
    void Judged(const TVerdict& verdict, TLanguage language) override;
    void JudgedInside(const TVerdict& verdict, TLanguage language) override;

  private:
    // A row of the log pane's menu; a row without a caption is a separator.
    struct TMenuItem {
        int Id;
        const TText* Caption;
        bool (TMainForm::*Enabled)() const;
        void (TMainForm::*Action)();
    };
    static const TMenuItem LogPaneMenu[];

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The log pane's own messages: a double-click or Enter on a line asks for its reason box.
    static LRESULT CALLBACK LogPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR form);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // One handler per message the window answers itself.
    void OnCommand(WPARAM wParam);
    // The log pane's menu at screen point lParam, or under the pane's caret when it is -1.
    void OnLogPaneMenu(LPARAM lParam);
    // The menu's action of id; false when id is none of the menu's.
    bool OnMenuCommand(int id);
    void OnDropFiles(HDROP drop);
    // The hint about to show: kept whole on its monitor.
    void OnHintShow();
    // The hint's text, asked for as it shows: the path inside the installation of the line
    // under the pointer, or where the reasons are.
    void OnHintText(NMTTDISPINFOW& info);
    std::wstring HintText(int line) const;
    // The log's line under the pointer; -1 for none.
    int LineAtPointer() const;
    void OnLogPaneMouseMove();
    // The brush for a label or the read-only log pane; nullptr leaves the control to the system.
    HBRUSH OnCtlColorStatic(HDC dc, HWND control);
    void OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    // True when the focus was given back, which the system must not then move.
    bool OnActivate(WPARAM wParam);
    void OnClose();

    // Creates the window, hidden; false when the system refuses.
    bool Create();
    // Shows the created window and gives the folder edit the focus.
    void Reveal(int showCommand);
    // Creates the controls in their tab order; false when one cannot be created.
    bool CreateControls();
    // The extent of text in the window's font.
    SIZE TextSize(const std::wstring& text) const;
    // The log pane's text limit, its own message handler, its hint and its start-up text.
    bool PrepareLogPane();
    // A tooltip on the log pane saying that a double-click on a line shows its reason.
    void AddLogPaneHint();
    // Pre-fills the folder edit with the installation the registry names, if any.
    void FormCreate();
    // Places the controls for a client area of width x height, keeping each anchored edge's
    // distance.
    void LayOut(int width, int height);
    void Button1Click();
    // Runs action as a run: nothing else starts meanwhile, and a close wished for meanwhile
    // happens after it.
    template <typename TAction>
    void RunBusy(TAction&& action);
    // A check of root with the controls disabled, as the check button starts it.
    void CheckAgain(const TInstallationRoot& root);
    // The menu's two actions: each asks, moves, says what it did, and checks again.
    bool CanSetAside() const;
    bool CanRestore() const;
    void SetAsideClick();
    void RestoreClick();
    // The menu's shortcut that checks before it starts the game: for a folder that holds it.
    bool CanCreateShortcut() const;
    void ShortcutClick();
    // Shows what an action did; when access was denied, offers to repeat it as administrator.
    void FinishMove(const TCollectedLines& done, const TWorkflowOutcome& outcome,
                    const wchar_t* elevatedSwitch, const TInstallationRoot& root);
    // How the workflow shows a check and asks, in this window.
    TWorkflowWindow Window();
    // Shows content in the list dialog over the window; true when its action was chosen.
    bool Ask(const TListDialogContent& content);
    // Starts this program elevated to do one action on root, and waits for it.
    void RunElevated(const wchar_t* elevatedSwitch, const TInstallationRoot& root);
    // Judges each dropped archive against the installation in the folder edit.
    void JudgeDroppedFiles(const std::vector<std::string>& files);
    TInstallationRoot FolderRoot() const;
    void BrowseForFolder();
    // Shows the reason of the log's line in a box owned by the window; nothing for a line
    // without one, or while a run is under way.
    void ShowReason(int line);
    // The file the log's line names, and what can be done about it; none for other lines.
    TLineSubject Subject(int line) const;
    // The path of that file inside the installation, as shown; empty for a line without one.
    std::string LinePath(int line) const;
    // A box over the window as a run's closing box shows, its text as given.
    void ShowRunBox(const std::string& shown, const std::string& caption, unsigned flags);
    // Scrolls the log pane to its left edge with the last line in view, where the marks are.
    void ShowLogEnd();
    int Scale(int designPixels) const;

    HINSTANCE FInstance;
    HWND FHandle = nullptr;
    HWND JvDirectoryEdit1 = nullptr;
    HWND FBrowseButton = nullptr;
    HWND lblHMM5Path = nullptr;
    HWND Memo1 = nullptr;
    HWND Button1 = nullptr;
    HWND StatusBar1 = nullptr;
    // The log pane's hint, a tooltip; null when it could not be made.
    HWND FHint = nullptr;
    // What it shows now, and for which line.
    std::wstring FHintText;
    int FHintLine = -1;
    // Menus, boxes and dialogs open over the window, during which the hint stays hidden.
    int FHintPauses = 0;
    // The log pane once a run has started; nothing writes to the log before.
    HWND FLog = nullptr;
    // One line of the log pane: its text as appended, its reason, and what it names: where that
    // stands in the check's report, or a dropped file.
    struct TLogEntry {
        std::string Text;
        std::optional<std::string> Reason;
        TLineKind Kind = lkStep;
        size_t Subject = 0;
        std::string Dropped;
    };
    std::vector<TLogEntry> FEntries;
    // The focused control before a switch to another window, and before a run.
    HWND FFocus = nullptr;
    HWND FRunFocus = nullptr;
    int FDpi = USER_DEFAULT_SCREEN_DPI;
    TFont FFont;
    TFont FLogFont;
    SIZE FLabelSize{};
    bool FRunning = false;
    bool FCloseWanted = false;
    // The log holds a check's lines, whose report the set-aside acts on.
    bool FLogShowsCheck = false;
    // A check of --play runs before the window shows: its closing box is not wanted.
    bool FQuietRun = false;
    TCheckRun FRun;
};

// The window's controls disabled while it lives, enabled again however the holder leaves.
class TControlsDisabled {
  public:
    explicit TControlsDisabled(TMainForm& form) : FForm(form) { FForm.SetControlsEnabled(false); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;
    ~TControlsDisabled() { FForm.SetControlsEnabled(true); }

  private:
    TMainForm& FForm;
};

template <typename TAction>
void TMainForm::RunBusy(TAction&& action) {
    // The controls are disabled during a run; a click that slipped through must not nest a run.
    if (FRunning) return;
    FRunning = true;
    struct TRunEnd {
        TMainForm& Form;
        ~TRunEnd() {
            Form.FRunning = false;
            // Posted rather than done: a failure on its way out is shown first, over the window.
            if (Form.FCloseWanted) ::PostMessageW(Form.FHandle, WM_CLOSE, 0, 0);
        }
    } runEnd{*this};
    action();
}
