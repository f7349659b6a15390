// gui-driver: drives RoT.Checker.exe from another process as a user would, through window
// messages, and checks what the window shows: start-up text, pre-filled folder, layout, fonts,
// tab order, the folder dialog, check runs with their closing boxes, resizing, and closing the
// window during a run, the reason box of a log line, the log pane's hint and menu, the dialogs
// that ask before offending archives are set aside or brought back and say what moved, archives
// dropped onto the window, and the log pane's view after each of those. Prints "FAIL <check>"
// lines, then "<n> passed, <n> failed"; exit status 1 on any failure.
//
// usage: gui-driver --exe EXE [--startup-folder TEXT] [--name NAME] [--dpi DPI]
//                   [--code-page CP] [--shots] [--dialog] [--resize]
//                   [--run FOLDER EXPECTED_LOG success|failure]...
//                   [--reason double-click|enter LINE EXPECTED_REASON]...
//                   [--close-during-run FOLDER EXPECTED_LOG success|failure]
//                   [--menu CLEAN_FOLDER FAILING_FOLDER MOVED_LIST]
//                   [--drop FOLDER EXPECTED_LOG FILE...]
//       gui-driver --exe EXE --elevated-restore FOLDER [--elevated-restore-set HELD] [--shots]
//                  [--name NAME]
//       gui-driver --exe EXE --play-refused|--play-not-started FOLDER EXPECTED_LOG
//                  [--shots] [--name NAME] [--remedy TEXT]
//                  [--reason double-click|enter LINE EXPECTED_REASON]...
//                  [--shortcut LINK NO_GAME_FOLDER]
// --menu works the log pane's hint and menu before any run, after a passing run on CLEAN_FOLDER
// and around a set-aside and a restore on FAILING_FOLDER, whose check passes once the files that
// MOVED_LIST names (UTF-8, one path a line, in the order the question lists them) are set aside;
// it comes first after start-up. --drop
// drops the files onto the window with FOLDER in the folder edit and expects the log pane to
// show EXPECTED_LOG; it comes after the runs. --elevated-restore starts the program as the window
// starts it elevated, to bring back the set of FOLDER, which has none: its dialog says so.
// --play-refused starts the program with --play FOLDER, whose check fails: the window must show
// with FOLDER in the folder edit, EXPECTED_LOG in the log pane and a box saying the game was not
// started, then TEXT (the remedy) when given, and its menu must offer to set the offending
// archives aside when TEXT sends the player there. --play-not-started
// expects the same of a check that passes with a game that cannot be started, its box saying
// why. --shortcut then has the menu write the shortcut that checks and plays, which must appear
// at LINK, and write it again, which must leave LINK as it is and say so; the item is disabled
// for NO_GAME_FOLDER.
// Start-up, layout and fonts are always checked; the folder dialog, runs, reason boxes (on the
// last run's log, line LINE counted from 0) and resizing when asked for. The window is closed at
// the end, during a last run when one is given. --dpi and
// --code-page say what the system is expected to run with. An expected log file holds the log
// pane's text in UTF-8. The driver reads every text of the window as UTF-16 and compares it in
// UTF-8, whatever the system's code page; its arguments and its output are UTF-8 too. With
// --shots the driver prints
// "SHOT <name> <left> <top> <width> <height> <RRGGBB>" (the window's rectangle on the screen and
// the system's button-face colour) at moments worth a screenshot, and waits for a line on its
// standard input. NAME prefixes the names of checks and screenshots.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/window/ListDialog.h"
#include "platform/Platform.h"
#include "platform/Texts.h"
#include "platform/Win32Text.h"

namespace {

constexpr const char* WindowCaption = "RoT Checker";
// The window's texts in the language it is expected to speak (--language).
TLanguage Language = lgRussian;
constexpr TText FolderCaption{"Папка с установленными HoMM5 (и RoT)",
                              "Folder where HoMM5 (and RoT) is installed"};
constexpr TText CheckCaption{"Проверка", "Check"};
constexpr TText BoxCaption{"Проверка завершена", "Check finished"};
constexpr TText ReasonCaption{"Причина", "Reason"};
constexpr TText SuccessBoxText{"Проверка на соотв. требованиям RoT успешно завершена.",
                               "The RoT conformance check finished successfully."};
constexpr TText FailureBoxText{"Проверка на соотв. требованиям RoT завершена с ошибками (см. логи)",
                               "The RoT conformance check finished with errors (see the log)"};
// After the failure's text, on a line of its own, when the menu can move the offenders aside.
constexpr TText WayOutLine{
    "Убрать мешающие архивы: щёлкните журнал правой кнопкой → «Убрать мешающие архивы…»",
    "To move the offending archives aside: right-click the log → \"Move the offending archives "
    "aside…\""};
constexpr TText HintText{"Двойной щелчок по строке (или Enter) показывает, почему она такова",
                         "Double-click a line (or press Enter) to see why it is so"};
constexpr TText CreditLines[] = {
    {"Проверяет, подходит ли установленная игра «Герои Меча и Магии V» для модификации RoT.",
     "Checks whether the installed game Heroes of Might and Magic V suits the RoT "
     "modification."},
    {"Та же проверка запускается из командной строки: rot-check.",
     "The same check runs from the command line: rot-check."},
};
constexpr TText SetAsideCaption{"Убрать мешающие архивы", "Move the offending archives aside"};
constexpr TText RestoreCaption{"Вернуть убранные архивы", "Bring back the archives set aside"};
constexpr TText MoveDone{"Готово.", "Done."};
constexpr TText MoveFailed{"Сделано не всё.", "Not everything was done."};
constexpr TText CheckAfterRestoreHeading{"Проверка после возврата:", "Check after restoring:"};
constexpr TText SetAsideButton{"Переместить", "Move"};
constexpr TText RestoreButton{"Вернуть", "Bring back"};
constexpr TText CancelButton{"Отмена", "Cancel"};
// Where sets lie inside the installation.
constexpr const char* SetStore = "RoT-set-aside\\";
constexpr TText CloseButton{"Закрыть", "Close"};
constexpr TText SuccessLine{" Проверка на соотв. требованиям RoT успешно завершена.",
                            " RoT conformance check finished successfully."};
constexpr TText PlayRefusedText{
    "Игра не запущена: проверка на соотв. требованиям RoT завершена с ошибками (см. логи).",
    "The game was not started: the RoT conformance check finished with errors (see the log)."};
// Then the system's reason, which names the game's path once.
constexpr TText PlayNotStartedText{"Проверка пройдена, но игру запустить не удалось: ",
                                   "The check passed, but the game could not be started: "};
constexpr TText ShortcutCaption{"Ярлык «Проверить и играть»", "The \"Check and play\" shortcut"};
constexpr TText ShortcutWritten{"Ярлык создан на рабочем столе.",
                                "The shortcut is on the desktop."};
constexpr TText ShortcutExists{"На рабочем столе уже есть файл с этим именем",
                               "The desktop already holds a file of this name"};
constexpr TText ShortcutReplace{
    "Чтобы заменить его, удалите или переименуйте этот файл и создайте ярлык снова.",
    "To replace it, delete or rename that file and create the shortcut again."};
constexpr TText ShortcutPointsTo{"Он указывает на: ", "It points to: "};
constexpr TText SetAsideFolder{"Куда: ", "To: "};
constexpr TText RestoreFolder{"Откуда: ", "From: "};
constexpr int SetAsideItem = 0;
constexpr int RestoreItem = 1;
// After a separator, which the keyboard passes over.
constexpr int ShortcutItem = 2;
// Control identifiers in the system's message box.
constexpr int BoxTextId = 0xFFFF;
constexpr int BoxIconId = 1088;
// The system's icons, by their numbers (the IDI_ macros follow the UNICODE setting).
const LPCWSTR ErrorIcon = MAKEINTRESOURCEW(32513);
const LPCWSTR InformationIcon = MAKEINTRESOURCEW(32516);

struct TRun {
    std::string Folder;
    std::string ExpectedLog;
    bool Success = false;
    // Failed on offending archives the menu can move aside: the box says where the menu is.
    bool Offending = false;
};

// The closing box's text of a check that passed, or failed (on offending archives or not).
std::string ClosingBoxText(bool success, bool offending) {
    if (success) return SuccessBoxText.In(Language);
    return FailureBoxText.In(Language) +
           (offending ? std::string("\n") + WayOutLine.In(Language) : std::string());
}

struct TReason {
    bool Enter = false;  // pressed Enter on the line rather than double-clicked it
    int Line = 0;
    std::string Expected;  // file holding the reason in UTF-8
};

struct TMenuRound {
    std::string Clean;
    std::string Failing;
    std::string MovedList;
};

struct TDrop {
    std::string Folder;
    std::string ExpectedLog;
    std::vector<std::string> Files;
};

struct TOptions {
    std::string Exe;
    std::string StartupFolder;
    bool Shots = false;
    std::vector<TRun> Runs;
    std::vector<TReason> Reasons;
    bool Dialog = false;
    bool Resize = false;
    bool CloseGiven = false;
    TRun CloseDuringRun;
    int Dpi = 0;
    unsigned CodePage = 0;
    std::string Name;
    std::vector<TMenuRound> Menus;
    std::vector<TDrop> Drops;
    std::string ElevatedRestore;
    std::string ElevatedRestoreSet;
    std::string PlayFolder;
    std::string PlayLog;
    bool PlayPasses = false;
    // What the box says to do after its first line; empty when it says nothing more.
    std::string PlayRemedy;
    std::string ShortcutLink;
    std::string NoGameFolder;
    // Arguments the program is started with, each after a blank.
    std::wstring ExeArguments;
    int HintLine = -1;
    std::string HintExpected;
    std::string BadLanguage;
};

class TSuite {
  public:
    explicit TSuite(const std::string& name) : FName(name.empty() ? name : name + ": ") {}
    void Expect(const std::string& name, bool condition, const std::string& detail = "") {
        if (condition) {
            ++FPassed;
            return;
        }
        ++FFailed;
        std::printf("FAIL %s%s\n", FName.c_str(), name.c_str());
        if (!detail.empty()) std::printf("  %s\n", detail.c_str());
    }
    int Finish() const {
        std::printf("%d passed, %d failed\n", FPassed, FFailed);
        return FFailed == 0 ? 0 : 1;
    }

  private:
    std::string FName;
    int FPassed = 0;
    int FFailed = 0;
};

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A control's text as the window holds it, in UTF-16: no code page stands between.
std::wstring WideText(HWND window) {
    const auto length = static_cast<size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring wide(length + 1, L'\0');
    wide.resize(static_cast<size_t>(
        ::SendMessageW(window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()))));
    return wide;
}

std::string Text(HWND window) { return Utf8FromWide(WideText(window)); }

// text with its line ends as LF alone, however the system wrote them.
std::string Unwrapped(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

void SetText(HWND window, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string ReadFile(const std::string& path) {
    struct TClose {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::string bytes;
    const std::unique_ptr<FILE, TClose> file(::_wfopen(WideFromUtf8(path).c_str(), L"rb"));
    if (!file) return bytes;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        bytes.append(buffer, got);
    }
    return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        line.resize(static_cast<size_t>(
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(Utf8FromWide(line));
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A control's rectangle in the client coordinates of the main window.
RECT Placement(HWND control, HWND main) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Describe(const RECT& rect) {
    std::ostringstream text;
    text << "(" << rect.left << "," << rect.top << ") " << rect.right - rect.left << "x"
         << rect.bottom - rect.top;
    return text.str();
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Where the first difference lies, for the failure message.
std::string FirstDifference(const std::string& got, const std::string& expected) {
    const auto mismatch = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const size_t at = static_cast<size_t>(mismatch.first - got.begin());
    const size_t from = at > 40 ? at - 40 : 0;
    return "lengths " + std::to_string(got.size()) + "/" + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at) + ": got [" + got.substr(from, 80) +
           "] expected [" + expected.substr(from, 80) + "]";
}

class TDriver {
  public:
    TDriver(const TOptions& options, TSuite& suite) : FOptions(options), FSuite(suite) {
        HDC screen = ::GetDC(nullptr);
        FDpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    ~TDriver() {
        if (FProcess.hProcess != nullptr) {
            if (::WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(FProcess.hProcess, 99);
            }
            ::CloseHandle(FProcess.hProcess);
            ::CloseHandle(FProcess.hThread);
        }
    }

    // Starts the program with arguments (each after a blank) and finds its window's controls.
    bool Start(const std::wstring& arguments = L"");
    // The window that --play shows when the check fails.
    // passes: the check passed, and the game could not be started.
    void CheckPlayRefused(const std::string& folder, const std::string& expectedLog, bool passes,
                          const std::string& remedy);
    void CheckShortcut(const std::string& link, const std::string& noGameFolder);
    // The pointer rests on line: the hint names the line's file inside the installation.
    void CheckHintPath(int line, const std::string& expected);
    // A start with --lang value the window does not speak: a box says so, and it ends.
    void CheckBadLanguage(const std::string& value);
    // The program started as the window starts it elevated, to bring back a set of folder.
    void CheckElevatedRestore(const std::string& folder);
    // The same for a folder that holds a set.
    void CheckElevatedRestoreOfASet(const std::string& folder);
    void CheckStartUp();
    void CheckFolderDialog();
    void CheckRun(const TRun& run, int number);
    void CheckResize();
    void CheckReason(const TReason& reason);
    void CheckCloseDuringRun(const TRun& run);
    // The DPI setting and code page the options expect, as this process sees them.
    void CheckSystem();
    void CheckClose();
    void CheckMenu(const TMenuRound& round);
    void CheckDrop(const TDrop& drop);

  private:
    int Scale(int pixels) const { return ::MulDiv(pixels, FDpi, 96); }
    // Starts the program with arguments (each after a blank).
    bool Launch(const std::wstring& arguments);
    HWND FindBox(const char* caption = BoxCaption.In(Language)) const;
    bool ControlsEnabled() const {
        return ::IsWindowEnabled(FEdit) && ::IsWindowEnabled(FBrowse) && ::IsWindowEnabled(FButton);
    }
    bool ControlsDisabled() const {
        return !::IsWindowEnabled(FEdit) && !::IsWindowEnabled(FBrowse) &&
               !::IsWindowEnabled(FButton);
    }
    void CheckBox(HWND box, const std::string& name, const TRun& run);
    void CheckLayout(const std::string& name, int grownWidth, int grownHeight);
    void CheckFonts();
    void CheckEnd(const std::string& name);
    // The tooltip that tells where the reasons are: owned by the window, one tool.
    void CheckLogPaneHint();
    void CheckTextWidth(const std::string& name, HWND control, const std::string& text,
                        const wchar_t* face, int height, BYTE charSet, BYTE pitch) const;
    // The size of text in the font the window asks for.
    SIZE Extent(const std::wstring& text, const wchar_t* face, int height, BYTE charSet,
                BYTE pitch) const;
    // The window, and with it another one (a dialog) when given.
    void Shot(const std::string& name, HWND also = nullptr);
    // Opens the log pane's menu with a right click, or as the keyboard does, and chooses item by
    // the keyboard; returns the box captioned caption that the choice opened, or nullptr when it
    // opened none (a disabled item does nothing).
    HWND ChooseMenuItem(int item, const char* caption, bool keyboard = false);
    HWND MenuWindow() const;
    void CloseBox(HWND box, int button);
    HWND Focus() const {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        return ::GetGUIThreadInfo(FProcess.dwThreadId, &thread) ? thread.hwndFocus : nullptr;
    }
    // Presses key on the control with the focus, as the dialog's loop receives it.
    void Press(WPARAM key) {
        HWND focus = Focus();
        ::PostMessageW(focus, WM_KEYDOWN, key, 1);
        ::PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    }
    // The list dialog: where it stands, its buttons (Cancel the default, with the focus), and
    // the lines of its list, which must be expected when that is given.
    void CheckListDialog(HWND dialog, const std::string& name, const char* action,
                         const std::vector<std::string>* expected);
    // The log pane shows its left edge and its last line.
    void CheckLogInView(const std::string& name);
    HWND Hint() const;
    // Shows the hint with the pointer, then opens the menu: the hint must go.
    void CheckHintAndMenu();
    // Runs the check on folder and dismisses its closing box; returns the log it showed.
    std::string RunAndDismiss(const std::string& name, const std::string& folder, bool success);

    const TOptions& FOptions;
    TSuite& FSuite;
    int FDpi = 96;
    PROCESS_INFORMATION FProcess{};
    HWND FMain = nullptr;
    HWND FLabel = nullptr;
    HWND FEdit = nullptr;
    HWND FBrowse = nullptr;
    HWND FMemo = nullptr;
    HWND FButton = nullptr;
    HWND FStatusBar = nullptr;
};

bool TDriver::Launch(const std::wstring& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::wstring exe = WideFromUtf8(FOptions.Exe);
    std::wstring commandLine = L"\"" + exe + L"\"" + FOptions.ExeArguments + arguments;
    // A loaded Wine sometimes fails a start before the program runs at all: nothing has
    // happened yet, so it is tried again, a few times.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        if (::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &FProcess)) {
            error = ERROR_SUCCESS;
            break;
        }
        error = ::GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        FSuite.Expect("program starts", false, "CreateProcess error " + std::to_string(error));
        return false;
    }
    ::WaitForInputIdle(FProcess.hProcess, 10000);
    return true;
}

void TDriver::CheckElevatedRestoreOfASet(const std::string& folder) {
    const std::string name = "elevated restore of a set";
    if (!Launch(L" --restore-elevated \"" + WideFromUtf8(folder) + L"\"")) return;
    HWND done = nullptr;
    FSuite.Expect(
        name + ": a dialog says what happened",
        WaitFor([&] { return (done = FindBox(RestoreCaption.In(Language))) != nullptr; }, 20000));
    if (done == nullptr) return;
    const std::vector<std::string> lines = ListLines(::GetDlgItem(done, ListDialogListId));
    // The check after the restore is told under its heading, never a heading alone.
    const auto heading =
        std::find(lines.begin(), lines.end(), CheckAfterRestoreHeading.In(Language));
    FSuite.Expect(name + ": the check after it is told under its heading",
                  heading != lines.end() && heading + 1 != lines.end() && !(heading + 1)->empty(),
                  Join(lines));
    Press(VK_ESCAPE);
    ::WaitForSingleObject(FProcess.hProcess, 20000);
}

void TDriver::CheckElevatedRestore(const std::string& folder) {
    const std::string name = "elevated restore with no set";
    if (!Launch(L" --restore-elevated \"" + WideFromUtf8(folder) + L"\"")) return;
    HWND done = nullptr;
    FSuite.Expect(
        name + ": a dialog says what happened",
        WaitFor([&] { return (done = FindBox(RestoreCaption.In(Language))) != nullptr; }, 20000));
    if (done == nullptr) return;
    CheckListDialog(done, name, nullptr, nullptr);
    const std::vector<std::string> lines = ListLines(::GetDlgItem(done, ListDialogListId));
    FSuite.Expect(name + ": not done, and why",
                  Text(::GetDlgItem(done, ListDialogQuestionId)) == MoveFailed.In(Language) &&
                      lines.size() == 1 && lines[0].find(folder) == std::string::npos &&
                      lines[0].find("RoT-set-aside") != std::string::npos,
                  Join(lines));
    Shot("elevated", done);
    Press(VK_ESCAPE);
    const bool ended = ::WaitForSingleObject(FProcess.hProcess, 20000) == WAIT_OBJECT_0;
    DWORD code = 99;
    ::GetExitCodeProcess(FProcess.hProcess, &code);
    FSuite.Expect(name + ": Esc closes it, and the program ends with exit code 1",
                  ended && code == 1, "exit code " + std::to_string(code));
}

bool TDriver::Start(const std::wstring& arguments) {
    if (!Launch(arguments)) return false;
    const bool found = WaitFor(
        [&] {
            HWND window = nullptr;
            while ((window = ::FindWindowExA(nullptr, window, nullptr, WindowCaption)) != nullptr) {
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                if (process == FProcess.dwProcessId && ::IsWindowVisible(window)) {
                    FMain = window;
                    return true;
                }
            }
            return false;
        },
        20000);
    FSuite.Expect("window appears, captioned \"RoT Checker\"", found);
    if (!found) return false;

    struct TFound {
        TDriver* Driver;
        int Unknown = 0;
    } collected{this};
    ::EnumChildWindows(
        FMain,
        [](HWND child, LPARAM data) -> BOOL {
            auto& found = *reinterpret_cast<TFound*>(data);
            TDriver& driver = *found.Driver;
            const std::string name = ClassOf(child);
            const LONG style = ::GetWindowLongA(child, GWL_STYLE);
            if (name == "Static") {
                driver.FLabel = child;
            } else if (name == "Edit") {
                ((style & ES_MULTILINE) ? driver.FMemo : driver.FEdit) = child;
            } else if (name == "Button") {
                (Text(child) == CheckCaption.In(Language) ? driver.FButton : driver.FBrowse) =
                    child;
            } else if (name == "msctls_statusbar32") {
                driver.FStatusBar = child;
            } else {
                ++found.Unknown;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&collected));
    const bool all = FLabel && FEdit && FBrowse && FMemo && FButton && FStatusBar;
    FSuite.Expect("label, folder edit, browse and check buttons, log pane, status bar",
                  all && collected.Unknown == 0,
                  "unknown controls: " + std::to_string(collected.Unknown));
    return all;
}

void TDriver::CheckLogPaneHint() {
    HWND tip = Hint();
    const LRESULT tools = tip ? ::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) : 0;
    FSuite.Expect("a tooltip on the log pane tells of the reasons", tools == 1,
                  "tools: " + std::to_string(tools));
}

void TDriver::CheckHintAndMenu() {
    HWND tip = Hint();
    RECT pane{};
    ::GetWindowRect(FMemo, &pane);
    // Near the pane's far corner, where a hint placed by the pointer would reach past the
    // screen.
    ::SetCursorPos(pane.right - Scale(30), pane.bottom - Scale(30));
    const bool shown = WaitFor([&] { return ::IsWindowVisible(tip) != FALSE; }, 10000);
    FSuite.Expect("the hint shows while the pointer rests on the log pane", shown);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rect{};
    ::GetWindowRect(tip, &rect);
    FSuite.Expect("the hint lies whole within the work area", shown && Inside(rect, work),
                  Describe(rect));
    // The text, in the window's font, has room inside the tip's border and margins.
    const SIZE text = Extent(WideFromUtf8(HintText.In(Language)), L"Tahoma", 11, DEFAULT_CHARSET,
                             VARIABLE_PITCH | FF_SWISS);
    RECT client{};
    ::GetClientRect(tip, &client);
    FSuite.Expect(
        "the hint's whole text has room in it",
        client.right >= text.cx + 4 && client.bottom >= text.cy,
        Describe(client) + " for text " + std::to_string(text.cx) + "x" + std::to_string(text.cy));
    Shot("hint", tip);
    // From the keyboard, with the hint showing: Shift+F10 on the focused log pane.
    ::PostMessageW(FMain, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(FMemo), TRUE);
    WaitFor([&] { return Focus() == FMemo; }, 5000);
    INPUT keys[4] = {};
    const WORD sequence[4][2] = {{VK_SHIFT, 0}, {VK_F10, 0}, {VK_F10, 1}, {VK_SHIFT, 1}};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = sequence[i][0];
        keys[i].ki.dwFlags = sequence[i][1] ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, keys, sizeof(INPUT));
    HWND menu = nullptr;
    FSuite.Expect("the log pane's menu opens",
                  WaitFor([&] { return (menu = MenuWindow()) != nullptr; }, 10000));
    FSuite.Expect("the hint is hidden while the menu is open", !::IsWindowVisible(tip));
    Shot("hint-menu");
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
    WaitFor([&] { return MenuWindow() == nullptr; }, 5000);
    ::SetCursorPos(0, 0);
}

void TDriver::CheckStartUp() {
    FSuite.Expect("label caption", Text(FLabel) == FolderCaption.In(Language), Text(FLabel));
    FSuite.Expect("check button caption", Text(FButton) == CheckCaption.In(Language),
                  Text(FButton));
    FSuite.Expect("status bar shows no text", Text(FStatusBar).empty(), Text(FStatusBar));

    const std::vector<std::string> lines = Lines(Text(FMemo));
    FSuite.Expect("five start-up lines, the credit lines in Russian",
                  lines.size() == 5 && lines[0] == "RoT Checker" && lines[1] == "Version :  1.0" &&
                      lines[2].empty() && lines[3] == CreditLines[0].In(Language) &&
                      lines[4] == CreditLines[1].In(Language),
                  Text(FMemo));
    FSuite.Expect("folder pre-filled from the registry", Text(FEdit) == FOptions.StartupFolder,
                  "got [" + Text(FEdit) + "] expected [" + FOptions.StartupFolder + "]");
    FSuite.Expect("controls enabled at start", ControlsEnabled());
    CheckLogPaneHint();

    RECT frame{};
    ::GetWindowRect(FMain, &frame);
    const int dx = (frame.left + frame.right) - ::GetSystemMetrics(SM_CXSCREEN);
    const int dy = (frame.top + frame.bottom) - ::GetSystemMetrics(SM_CYSCREEN);
    FSuite.Expect("window centred on the screen", std::abs(dx) <= 1 && std::abs(dy) <= 1,
                  Describe(frame));
    CheckLayout("layout", 0, 0);
    CheckFonts();

    const LONG memoStyle = ::GetWindowLongA(FMemo, GWL_STYLE);
    const LONG required = ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL;
    FSuite.Expect("log pane read-only, both scroll bars, no word wrap",
                  (memoStyle & required) == required);
    const auto limit =
        static_cast<unsigned long long>(::SendMessageA(FMemo, EM_GETLIMITTEXT, 0, 0));
    FSuite.Expect("log pane takes more than 32,767 characters", limit > 1000000,
                  std::to_string(limit));

    FSuite.Expect("tab order: folder edit, log pane, check button",
                  ::GetNextDlgTabItem(FMain, FEdit, FALSE) == FMemo &&
                      ::GetNextDlgTabItem(FMain, FMemo, FALSE) == FButton &&
                      ::GetNextDlgTabItem(FMain, FButton, FALSE) == FEdit);
    const auto focus = [&] { return Focus(); };
    FSuite.Expect("folder edit has the focus", focus() == FEdit);
    // The Tab key as the window's message loop receives it.
    bool tabbed = true;
    for (HWND next : {FMemo, FButton, FEdit}) {
        ::PostMessageA(focus(), WM_KEYDOWN, VK_TAB, 1);
        ::PostMessageA(focus(), WM_KEYUP, VK_TAB, 0xC0000001);
        tabbed = tabbed && WaitFor([&] { return focus() == next; }, 5000);
    }
    FSuite.Expect("Tab moves the focus: log pane, check button, folder edit", tabbed);

    // Common controls 6 come from the side-by-side store; without the manifest, from system32.
    HMODULE modules[512];
    DWORD needed = 0;
    std::string comctl;
    if (::EnumProcessModules(FProcess.hProcess, modules, sizeof modules, &needed)) {
        for (DWORD i = 0; i < std::min<DWORD>(needed / sizeof(HMODULE), 512); ++i) {
            char path[MAX_PATH] = {};
            ::GetModuleFileNameExA(FProcess.hProcess, modules[i], path, MAX_PATH);
            std::string lower = path;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower.size() >= 12 && lower.compare(lower.size() - 12, 12, "comctl32.dll") == 0) {
                comctl = lower;
            }
        }
    }
    FSuite.Expect("common controls 6 are loaded",
                  comctl.find("winsxs") != std::string::npos &&
                      comctl.find("common-controls") != std::string::npos &&
                      comctl.find("_6.0") != std::string::npos,
                  comctl);
    Shot("start-up");
}

void TDriver::CheckLayout(const std::string& name, int grownWidth, int grownHeight) {
    RECT client{};
    ::GetClientRect(FMain, &client);
    const int width = Scale(767) + grownWidth;
    const int height = Scale(483) + grownHeight;
    FSuite.Expect(name + ": client area", client.right == width && client.bottom == height,
                  Describe(client));
    // Anchored edges keep their distance to the window's edge: 89 pixels right of the folder
    // edit, 8 right of the check button and the log pane, 25 below the log pane.
    const RECT label = Placement(FLabel, FMain);
    FSuite.Expect(name + ": label stays at its place",
                  label.left == Scale(8) && label.top == Scale(10), Describe(label));
    // The folder edit and its browse button share the edit's box.
    const RECT edit = Placement(FEdit, FMain);
    const RECT browse = Placement(FBrowse, FMain);
    const RECT box{Scale(8), Scale(29), width - Scale(89), Scale(29) + Scale(21)};
    FSuite.Expect(
        name + ": folder edit and browse button fill their box",
        edit.left == box.left && edit.top == box.top && edit.bottom == box.bottom &&
            edit.right == browse.left && browse.top == box.top && browse.bottom == box.bottom &&
            browse.right == box.right && browse.right - browse.left < Scale(30),
        "edit " + Describe(edit) + " browse " + Describe(browse) + " box " + Describe(box));
    const RECT button{width - Scale(8) - Scale(75), Scale(27), width - Scale(8),
                      Scale(27) + Scale(25)};
    FSuite.Expect(name + ": check button anchored top and right",
                  Placement(FButton, FMain) == button, Describe(Placement(FButton, FMain)));
    const RECT memo{Scale(8), Scale(56), width - Scale(8), height - Scale(25)};
    FSuite.Expect(name + ": log pane anchored on all four edges", Placement(FMemo, FMain) == memo,
                  Describe(Placement(FMemo, FMain)));
    const RECT status = Placement(FStatusBar, FMain);
    FSuite.Expect(name + ": status bar docked to the bottom",
                  status.left == 0 && status.right == width && status.bottom == height &&
                      status.bottom - status.top == Scale(19),
                  Describe(status));
}

void TDriver::CheckFonts() {
    // The label's caption must not be cut, whichever font stands in for Tahoma.
    CheckTextWidth("label sized from its caption in Tahoma", FLabel, FolderCaption.In(Language),
                   L"Tahoma", 11, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS);
    // Characters sit where the requested fonts put them.
    CheckTextWidth("log pane in Lucida Console, Cyrillic character set", FMemo, "RoT Checker",
                   L"Lucida Console", 12, RUSSIAN_CHARSET, FIXED_PITCH | FF_MODERN);
    CheckTextWidth("folder edit in Tahoma", FEdit, Text(FEdit), L"Tahoma", 11, DEFAULT_CHARSET,
                   VARIABLE_PITCH | FF_SWISS);
}

void TDriver::CheckSystem() {
    if (FOptions.Dpi != 0) {
        FSuite.Expect("the system's DPI setting is " + std::to_string(FOptions.Dpi),
                      FDpi == FOptions.Dpi, std::to_string(FDpi));
    }
    if (FOptions.CodePage != 0) {
        FSuite.Expect("the system's code page is " + std::to_string(FOptions.CodePage),
                      ::GetACP() == FOptions.CodePage, std::to_string(::GetACP()));
    }
}

void TDriver::CheckClose() {
    ::PostMessageA(FMain, WM_CLOSE, 0, 0);
    CheckEnd("closing the window ends the program");
}

void TDriver::CheckEnd(const std::string& name) {
    const bool ended = ::WaitForSingleObject(FProcess.hProcess, 20000) == WAIT_OBJECT_0;
    DWORD code = 99;
    ::GetExitCodeProcess(FProcess.hProcess, &code);
    FSuite.Expect(name + ", with exit code 0", ended && code == 0,
                  "exit code " + std::to_string(code));
}

SIZE TDriver::Extent(const std::wstring& text, const wchar_t* face, int height, BYTE charSet,
                     BYTE pitch) const {
    LOGFONTW font{};
    font.lfHeight = -Scale(height);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = pitch;
    ::lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    HFONT handle = ::CreateFontIndirectW(&font);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, handle);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(handle);
    return size;
}

void TDriver::CheckTextWidth(const std::string& name, HWND control, const std::string& text,
                             const wchar_t* face, int height, BYTE charSet, BYTE pitch) const {
    if (text.size() < 2) {
        FSuite.Expect(name, false, "no text to measure");
        return;
    }
    const std::wstring wide = WideFromUtf8(text);
    const SIZE whole = Extent(wide, face, height, charSet, pitch);
    const SIZE head = Extent(wide.substr(0, wide.size() - 1), face, height, charSet, pitch);

    if (ClassOf(control) == "Static") {
        const RECT rect = Placement(control, FMain);
        FSuite.Expect(name,
                      rect.right - rect.left == whole.cx && rect.bottom - rect.top == whole.cy,
                      Describe(rect) + " extent " + std::to_string(whole.cx) + "x" +
                          std::to_string(whole.cy));
        return;
    }
    // In an edit, the last character starts where the text before it ends.
    const LRESULT first = ::SendMessageA(control, EM_POSFROMCHAR, 0, 0);
    const LRESULT last = ::SendMessageA(control, EM_POSFROMCHAR, wide.size() - 1, 0);
    const int advance = static_cast<short>(LOWORD(last)) - static_cast<short>(LOWORD(first));
    FSuite.Expect(name, advance == head.cx,
                  "advance " + std::to_string(advance) + " expected " + std::to_string(head.cx));
}

HWND TDriver::FindBox(const char* caption) const {
    HWND box = nullptr;
    const std::wstring wide = WideFromUtf8(caption);
    while ((box = ::FindWindowExW(nullptr, box, L"#32770", wide.c_str())) != nullptr) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(box, &process);
        // Shown only once its controls are made.
        if (process == FProcess.dwProcessId && ::IsWindowVisible(box)) return box;
    }
    return nullptr;
}

// A bitmap compatible with the screen, selected into a memory context; everything is let go
// with the object.
class TMemoryCanvas {
  public:
    TMemoryCanvas(int width, int height)
        : FWidth(width),
          FHeight(height),
          FScreen(::GetDC(nullptr)),
          FMemory(::CreateCompatibleDC(FScreen)),
          FBitmap(::CreateCompatibleBitmap(FScreen, width, height)),
          FPrevious(::SelectObject(FMemory, FBitmap)) {}
    TMemoryCanvas(const TMemoryCanvas&) = delete;
    TMemoryCanvas& operator=(const TMemoryCanvas&) = delete;
    ~TMemoryCanvas() {
        ::SelectObject(FMemory, FPrevious);
        ::DeleteObject(FBitmap);
        ::DeleteDC(FMemory);
        ::ReleaseDC(nullptr, FScreen);
    }

    HDC Screen() const { return FScreen; }
    HDC Memory() const { return FMemory; }

    // The canvas's pixels, row by row, as 0x00BBGGRR values.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < FHeight; ++y) {
            for (int x = 0; x < FWidth; ++x) pixels.push_back(::GetPixel(FMemory, x, y));
        }
        return pixels;
    }

  private:
    int FWidth;
    int FHeight;
    HDC FScreen;
    HDC FMemory;
    HBITMAP FBitmap;
    HGDIOBJ FPrevious;
};

// The pixels the screen shows in rect.
std::vector<COLORREF> Capture(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    TMemoryCanvas canvas(width, height);
    ::BitBlt(canvas.Memory(), 0, 0, width, height, canvas.Screen(), rect.left, rect.top, SRCCOPY);
    return canvas.Pixels();
}

// A system icon drawn as the message box draws it, over the given background.
std::vector<COLORREF> Render(LPCWSTR icon, int width, int height, COLORREF background) {
    TMemoryCanvas canvas(width, height);
    HBRUSH brush = ::CreateSolidBrush(background);
    const RECT all{0, 0, width, height};
    ::FillRect(canvas.Memory(), &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(canvas.Memory(), 0, 0, ::LoadIconW(nullptr, icon), width, height, 0, nullptr,
                 DI_NORMAL);
    return canvas.Pixels();
}

int Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int dr = std::abs(GetRValue(a[i]) - GetRValue(b[i]));
        const int dg = std::abs(GetGValue(a[i]) - GetGValue(b[i]));
        const int db = std::abs(GetBValue(a[i]) - GetBValue(b[i]));
        if (std::max({dr, dg, db}) > 16) ++count;
    }
    return count + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

void TDriver::CheckBox(HWND box, const std::string& name, const TRun& run) {
    FSuite.Expect(name + ": box owned by the window", ::GetWindow(box, GW_OWNER) == FMain);
    FSuite.Expect(name + ": box text",
                  Text(::GetDlgItem(box, BoxTextId)) == ClosingBoxText(run.Success, run.Offending),
                  Text(::GetDlgItem(box, BoxTextId)));
    int buttons = 0;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM count) -> BOOL {
            if (ClassOf(child) == "Button" && ::IsWindowVisible(child)) {
                ++*reinterpret_cast<int*>(count);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    FSuite.Expect(name + ": box has an OK button only",
                  buttons == 1 && ::GetDlgItem(box, IDOK) != nullptr, std::to_string(buttons));

    // The icon the box shows, compared pixel by pixel with the system's error and information
    // icons: the box holds its own copy, so handles say nothing.
    HWND icon = ::GetDlgItem(box, BoxIconId);
    RECT rect{};
    ::GetWindowRect(icon, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int expected = -1;
    int other = -1;
    WaitFor(
        [&] {
            const std::vector<COLORREF> shown = Capture(rect);
            // The icon's corners are transparent: they show the box's background.
            const COLORREF background = shown.empty() ? 0 : shown[0];
            expected = Differences(shown, Render(run.Success ? InformationIcon : ErrorIcon, width,
                                                 height, background));
            other = Differences(shown, Render(run.Success ? ErrorIcon : InformationIcon, width,
                                              height, background));
            return expected == 0;
        },
        3000);
    FSuite.Expect(
        name + std::string(": box shows the ") + (run.Success ? "information" : "error") + " icon",
        width > 0 && expected == 0 && other > width * height / 10,
        Describe(rect) + ", pixels differing from the expected icon " + std::to_string(expected) +
            ", from the other " + std::to_string(other));
}

void TDriver::CheckFolderDialog() {
    const std::string before = Text(FEdit);
    ::PostMessageA(FBrowse, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    const bool opened = WaitFor(
        [&] {
            dialog = nullptr;
            while ((dialog = ::FindWindowExA(nullptr, dialog, "#32770", nullptr)) != nullptr) {
                if (::GetWindow(dialog, GW_OWNER) == FMain && ::IsWindowVisible(dialog)) {
                    return true;
                }
            }
            return false;
        },
        10000);
    FSuite.Expect("browse button opens a folder dialog owned by the window", opened);
    if (!opened) return;
    Shot("folder-dialog");
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    FSuite.Expect("cancelled folder dialog closes",
                  WaitFor([&] { return !::IsWindow(dialog); }, 10000));
    FSuite.Expect("cancelled folder dialog leaves the folder alone", Text(FEdit) == before,
                  Text(FEdit));
}

void TDriver::CheckRun(const TRun& run, int number) {
    const std::string name =
        "run " + std::to_string(number) + " (" + (run.Success ? "success" : "failure") + ")";
    SetText(FEdit, run.Folder);
    // Posted: the click returns only when the closing box is dismissed.
    ::PostMessageA(FButton, BM_CLICK, 0, 0);
    HWND box = nullptr;
    const bool shown = WaitFor([&] { return (box = FindBox()) != nullptr; }, 120000);
    FSuite.Expect(name + ": closing box appears", shown);
    if (!shown) return;
    FSuite.Expect(name + ": controls disabled while the run is under way", ControlsDisabled());
    const std::string expected = ReadFile(run.ExpectedLog);
    const std::string log = Text(FMemo);
    FSuite.Expect(name + ": log pane shows the command line's log",
                  !expected.empty() && log == expected, FirstDifference(log, expected));
    CheckBox(box, name, run);
    CheckLogInView(name + ", its box open");
    Shot("run-" + std::to_string(number) + "-box");

    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    FSuite.Expect(name + ": box closes and the controls are enabled again",
                  WaitFor([&] { return !::IsWindow(box) && ControlsEnabled(); }, 10000));
    FSuite.Expect(name + ": folder edit keeps its text", Text(FEdit) == run.Folder, Text(FEdit));
    FSuite.Expect(name + ": log stays after the box", Text(FMemo) == log);
    CheckLogInView(name + ", after its box");
    Shot("run-" + std::to_string(number) + "-after");
}

void TDriver::CheckReason(const TReason& reason) {
    const std::string name = "reason box of line " + std::to_string(reason.Line) + " (" +
                             (reason.Enter ? "Enter" : "double-click") + ")";
    const LRESULT start = ::SendMessageA(FMemo, EM_LINEINDEX, reason.Line, 0);
    ::SendMessageA(FMemo, EM_SETSEL, start, start);
    ::SendMessageA(FMemo, EM_SCROLLCARET, 0, 0);
    if (reason.Enter) {
        ::PostMessageA(FMemo, WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageA(FMemo, WM_KEYUP, VK_RETURN, 0xC0000001);
    } else {
        // A few characters into the line, as the pane shows it now.
        const LRESULT at = ::SendMessageA(FMemo, EM_POSFROMCHAR, start + 3, 0);
        ::PostMessageA(FMemo, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(FMemo, WM_LBUTTONUP, 0, at);
        ::PostMessageA(FMemo, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::PostMessageA(FMemo, WM_LBUTTONUP, 0, at);
    }
    HWND box = nullptr;
    const bool shown =
        WaitFor([&] { return (box = FindBox(ReasonCaption.In(Language))) != nullptr; }, 10000);
    FSuite.Expect(name + ": box appears", shown);
    if (!shown) return;
    FSuite.Expect(name + ": box owned by the window", ::GetWindow(box, GW_OWNER) == FMain);
    const std::string text = Text(::GetDlgItem(box, BoxTextId));
    const std::string expected = ReadFile(reason.Expected);
    FSuite.Expect(name + ": box shows the line's reason", !expected.empty() && text == expected,
                  FirstDifference(text, expected));
    Shot(reason.Enter ? "reason-enter" : "reason-double-click");
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    FSuite.Expect(name + ": box closes", WaitFor([&] { return !::IsWindow(box); }, 10000));
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageA(FMemo, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    FSuite.Expect(name + ": nothing is selected", from == to,
                  std::to_string(from) + ".." + std::to_string(to));
}

// Whether the screen shows a control there rather than an empty patch: a drawn button has its
// face, its frame and its caption.
bool Drawn(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    std::vector<COLORREF> pixels = Capture(rect);
    std::sort(pixels.begin(), pixels.end());
    return std::unique(pixels.begin(), pixels.end()) - pixels.begin() >= 3;
}

void TDriver::CheckResize() {
    RECT frame{};
    ::GetWindowRect(FMain, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int grow[][2] = {{Scale(120), Scale(90)}, {-Scale(200), -Scale(150)}, {0, 0}};
    for (const auto& by : grow) {
        ::SetWindowPos(FMain, nullptr, 0, 0, width + by[0], height + by[1],
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const std::string name =
            "resized by " + std::to_string(by[0]) + "x" + std::to_string(by[1]);
        CheckLayout(name, by[0], by[1]);
        // Moved controls must be drawn anew, not left with what the screen had there before.
        FSuite.Expect(name + ": buttons drawn at their new place",
                      WaitFor([&] { return Drawn(FButton) && Drawn(FBrowse); }, 3000));
        if (by[0] > 0) Shot("resized");
    }
}

void TDriver::CheckCloseDuringRun(const TRun& run) {
    const std::string name = "closing during a run";
    SetText(FEdit, run.Folder);
    ::PostMessageA(FButton, BM_CLICK, 0, 0);
    WaitFor([&] { return ControlsDisabled() || FindBox() != nullptr; }, 20000);
    // The window answers while the run goes on: it lets messages through after each checker
    // line. Seeing part of the log proves it, and closing then happens mid-run.
    std::vector<long long> lengths;
    bool closed = false;
    while (FindBox() == nullptr && lengths.size() < 100000) {
        DWORD_PTR length = 0;
        if (::SendMessageTimeoutW(FMemo, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &length) &&
            FindBox() == nullptr) {
            lengths.push_back(static_cast<long long>(length));
            if (!closed && length > 0) {
                ::PostMessageA(FMain, WM_CLOSE, 0, 0);
                closed = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!closed) ::PostMessageA(FMain, WM_CLOSE, 0, 0);
    HWND box = nullptr;
    const bool shown = WaitFor([&] { return (box = FindBox()) != nullptr; }, 120000);
    FSuite.Expect(name + ": the run goes on to its closing box", shown);
    if (!shown) return;
    FSuite.Expect(name + ": the window stays until the box is dismissed",
                  ::IsWindow(FMain) && ::IsWindowVisible(FMain));
    const std::string expected = ReadFile(run.ExpectedLog);
    const std::string log = Text(FMemo);
    FSuite.Expect(name + ": the whole log is written", !expected.empty() && log == expected,
                  FirstDifference(log, expected));
    const auto whole = static_cast<long long>(WideFromUtf8(log).size());
    const auto partial = std::count_if(lengths.begin(), lengths.end(), [&](long long length) {
        return length > 0 && length < whole;
    });
    FSuite.Expect(name + ": the window answered during the run, part of the log shown",
                  closed && partial > 0,
                  std::to_string(lengths.size()) + " answers, " + std::to_string(partial) +
                      " with part of the log");
    CheckBox(box, name, run);
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    CheckEnd(name + ": the program ends after the box");
}

void TDriver::Shot(const std::string& name, HWND also) {
    if (!FOptions.Shots) return;
    // Paint what is waiting to be painted (nothing is invalidated here), so the picture shows
    // the window as it settles.
    ::RedrawWindow(also != nullptr ? also : FMain, nullptr, nullptr,
                   RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT frame{};
    if (FMain != nullptr) ::GetWindowRect(FMain, &frame);
    RECT other{};
    if (also != nullptr && ::GetWindowRect(also, &other)) ::UnionRect(&frame, &frame, &other);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const std::string shot = FOptions.Name.empty() ? name : FOptions.Name + "-" + name;
    std::printf("SHOT %s %ld %ld %ld %ld %02x%02x%02x\n", shot.c_str(), frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top, GetRValue(face),
                GetGValue(face), GetBValue(face));
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) std::puts("no answer to SHOT");
}

HWND TDriver::MenuWindow() const {
    struct TFound {
        HWND Menu = nullptr;
    } found;
    ::EnumThreadWindows(
        FProcess.dwThreadId,
        [](HWND window, LPARAM data) -> BOOL {
            if (ClassOf(window) != "#32768" || !::IsWindowVisible(window)) return TRUE;
            reinterpret_cast<TFound*>(data)->Menu = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Menu;
}

HWND TDriver::ChooseMenuItem(int item, const char* caption, bool keyboard) {
    if (keyboard) {
        // What the system sends for Shift+F10 and the menu key; Wine makes nothing of a posted
        // menu key.
        ::PostMessageW(FMemo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(FMemo), -1);
    } else {
        const LPARAM at = MAKELPARAM(Scale(20), Scale(20));
        ::PostMessageW(FMemo, WM_RBUTTONDOWN, MK_RBUTTON, at);
        ::PostMessageW(FMemo, WM_RBUTTONUP, 0, at);
    }
    HWND menu = nullptr;
    if (!WaitFor([&] { return (menu = MenuWindow()) != nullptr; }, 10000)) {
        FSuite.Expect(keyboard ? "the keyboard's menu request on the log pane opens its menu"
                               : "a right click on the log pane opens its menu",
                      false);
        return nullptr;
    }
    Shot("log-pane-menu");
    // The menu's loop reads the keys of the whole thread.
    for (int i = 0; i <= item; ++i) ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
    ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 1);
    if (!WaitFor([&] { return MenuWindow() == nullptr; }, 3000)) {
        // A disabled item may leave the menu open.
        ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
        WaitFor([&] { return MenuWindow() == nullptr; }, 5000);
    }
    HWND box = nullptr;
    WaitFor([&] { return (box = FindBox(caption)) != nullptr; }, 2000);
    return box;
}

void TDriver::CloseBox(HWND box, int button) {
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
    WaitFor([&] { return !::IsWindow(box); }, 10000);
}

std::string TDriver::RunAndDismiss(const std::string& name, const std::string& folder,
                                   bool success) {
    SetText(FEdit, folder);
    ::PostMessageW(FButton, BM_CLICK, 0, 0);
    HWND box = nullptr;
    const bool shown = WaitFor([&] { return (box = FindBox()) != nullptr; }, 120000);
    FSuite.Expect(name + ": closing box appears", shown);
    if (!shown) return "";
    const std::string text = Text(::GetDlgItem(box, BoxTextId));
    FSuite.Expect(name + std::string(": the check ") + (success ? "passes" : "fails"),
                  text == ClosingBoxText(success, true), text);
    const std::string log = Text(FMemo);
    CloseBox(box, IDOK);
    WaitFor([&] { return ControlsEnabled(); }, 10000);
    return log;
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TDriver::CheckListDialog(HWND dialog, const std::string& name, const char* action,
                              const std::vector<std::string>* expected) {
    FSuite.Expect(name + ": owned by the window, if there is one",
                  ::GetWindow(dialog, GW_OWNER) == FMain);
    RECT frame{};
    ::GetWindowRect(dialog, &frame);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT main = work;
    if (FMain != nullptr) ::GetWindowRect(FMain, &main);
    FSuite.Expect(name + ": fits 800 x 600 at 96 dpi, scaled, within the work area",
                  frame.right - frame.left <= Scale(800) &&
                      frame.bottom - frame.top <= Scale(600) && Inside(frame, work),
                  Describe(frame) + " work area " + Describe(work));
    const int dx = (frame.left + frame.right) - (main.left + main.right);
    const int dy = (frame.top + frame.bottom) - (main.top + main.bottom);
    FSuite.Expect(name + ": centred on the window, or the screen",
                  std::abs(dx) <= 1 && std::abs(dy) <= 1,
                  Describe(frame) + " window " + Describe(main));

    HWND ok = ::GetDlgItem(dialog, IDOK);
    HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
    const bool asks = action != nullptr;
    FSuite.Expect(
        name + (asks ? ": its action's button and Cancel" : ": one button, Close"),
        (asks ? ok != nullptr && Text(ok) == action && Text(cancel) == CancelButton.In(Language)
              : ok == nullptr && Text(cancel) == CloseButton.In(Language)),
        (ok ? Text(ok) : std::string("-")) + " / " + Text(cancel));
    for (HWND button : {ok, cancel}) {
        if (button == nullptr) continue;
        RECT rect{};
        ::GetWindowRect(button, &rect);
        FSuite.Expect(name + ": button " + Text(button) + " on the screen, inside the dialog",
                      Inside(rect, frame) && Inside(rect, work) && ::IsWindowVisible(button),
                      Describe(rect));
    }
    FSuite.Expect(name + ": the button that cancels is the default and has the focus",
                  (::GetWindowLongW(cancel, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON &&
                      LOWORD(::SendMessageW(dialog, DM_GETDEFID, 0, 0)) == IDCANCEL &&
                      WaitFor([&] { return Focus() == cancel; }, 5000));
    if (HWND tip = FMain != nullptr ? Hint() : nullptr) {
        FSuite.Expect(name + ": the window's hint is hidden", !::IsWindowVisible(tip));
    }
    FSuite.Expect(name + ": a question or result line",
                  !Text(::GetDlgItem(dialog, ListDialogQuestionId)).empty());
    HWND list = ::GetDlgItem(dialog, ListDialogListId);
    // A list box shows its scroll bars only when there is something to scroll to.
    const LONG style = ::GetWindowLongW(list, GWL_STYLE);
    const LRESULT extent = ::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
    const LRESULT height =
        ::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0) * ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    RECT client{};
    ::GetClientRect(list, &client);
    FSuite.Expect(name + ": a list that scrolls down to its last line, sideways to its longest",
                  list != nullptr && extent > 0 &&
                      (extent > client.right) == ((style & WS_HSCROLL) != 0) &&
                      (height > client.bottom) == ((style & WS_VSCROLL) != 0),
                  "extent " + std::to_string(extent) + ", lines' height " + std::to_string(height) +
                      ", list " + Describe(client));
    if (expected != nullptr) {
        const std::vector<std::string> lines = ListLines(list);
        FSuite.Expect(name + ": the list names each file inside the installation",
                      lines == *expected, Join(lines) + "expected:\n" + Join(*expected));
    }
}

void TDriver::CheckLogInView(const std::string& name) {
    const LRESULT lines = ::SendMessageW(FMemo, EM_GETLINECOUNT, 0, 0);
    const LRESULT start = ::SendMessageW(FMemo, EM_LINEINDEX, lines - 1, 0);
    const LRESULT at = ::SendMessageW(FMemo, EM_POSFROMCHAR, start, 0);
    const int x = static_cast<short>(LOWORD(at));
    const int y = static_cast<short>(HIWORD(at));
    RECT client{};
    ::GetClientRect(FMemo, &client);
    FSuite.Expect(name + ": the log pane shows its left edge and its last line",
                  at != -1 && x >= 0 && x <= Scale(6) && y >= 0 && y + Scale(12) <= client.bottom,
                  "last line starts at (" + std::to_string(x) + "," + std::to_string(y) +
                      "), pane " + Describe(client));
}

HWND TDriver::Hint() const {
    struct TFound {
        HWND Main;
        HWND Tip = nullptr;
    } found{FMain};
    ::EnumThreadWindows(
        FProcess.dwThreadId,
        [](HWND window, LPARAM data) -> BOOL {
            auto& found = *reinterpret_cast<TFound*>(data);
            if (ClassOf(window) != "tooltips_class32" ||
                ::GetWindow(window, GW_OWNER) != found.Main) {
                return TRUE;
            }
            found.Tip = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Tip;
}

void TDriver::CheckMenu(const TMenuRound& round) {
    std::vector<std::string> moved;
    for (const std::string& line : Lines(ReadFile(round.MovedList))) {
        if (!line.empty()) moved.push_back(line);
    }
    FSuite.Expect("menu: files to move are given", !moved.empty());
    // What the player sees of them: each file's place inside the installation.
    std::vector<std::string> relative;
    const std::string root = round.Failing + "\\";
    for (const std::string& path : moved) {
        relative.push_back(path.rfind(root, 0) == 0 ? path.substr(root.size()) : path);
    }
    const auto allThere = [&](bool there) {
        return std::all_of(moved.begin(), moved.end(),
                           [&](const std::string& path) { return Exists(path) == there; });
    };
    // Every file named where it was in the result's list ("moved: FILE -> ..." or
    // "... -> FILE"), inside the installation, and no full path.
    const auto lists = [&](HWND dialog, const char* before, const char* after) {
        const std::string text = Join(ListLines(::GetDlgItem(dialog, ListDialogListId)));
        return text.find(root) == std::string::npos &&
               std::all_of(relative.begin(), relative.end(), [&](const std::string& path) {
                   return text.find(before + path + after) != std::string::npos;
               });
    };
    const auto disabled = [&](const std::string& name, int item, const char* caption) {
        HWND box = ChooseMenuItem(item, caption);
        FSuite.Expect(name, box == nullptr);
        if (box != nullptr) CloseBox(box, IDCANCEL);
    };
    const auto gone = [&](HWND dialog) {
        return WaitFor([&] { return !::IsWindow(dialog); }, 10000);
    };
    // The result's dialog, once the question's is gone; Enter closes it.
    const auto result = [&](const std::string& name, HWND asked, const char* caption, bool back) {
        HWND done = nullptr;
        FSuite.Expect(
            name + ": a dialog says what moved",
            gone(asked) && WaitFor([&] { return (done = FindBox(caption)) != nullptr; }, 30000));
        if (done == nullptr) return;
        CheckListDialog(done, name + " result", nullptr, nullptr);
        const std::string head = Text(::GetDlgItem(done, ListDialogQuestionId));
        FSuite.Expect(name + " result: done, every file named",
                      head.rfind(MoveDone.In(Language), 0) == 0 &&
                          (back ? lists(done, " -> ", "\n") : lists(done, ": ", " -> ")),
                      head + "\n" + Join(ListLines(::GetDlgItem(done, ListDialogListId))));
        Shot(name + "-result", done);
        Press(VK_RETURN);
        FSuite.Expect(name + " result: Enter closes it", gone(done));
    };
    // The check that follows, with its log in view.
    const auto checkAgain = [&](const std::string& name, const std::string& boxText) {
        HWND closing = nullptr;
        FSuite.Expect(name + ": the check runs again",
                      WaitFor([&] { return (closing = FindBox()) != nullptr; }, 120000));
        if (closing == nullptr) return std::vector<std::string>{};
        const std::vector<std::string> log = Lines(Text(FMemo));
        FSuite.Expect(name + ": the new check's box",
                      Text(::GetDlgItem(closing, BoxTextId)) == boxText);
        CheckLogInView(name + ", the check's box open");
        CloseBox(closing, IDOK);
        WaitFor([&] { return ControlsEnabled(); }, 10000);
        CheckLogInView(name + ", after the check");
        return log;
    };

    CheckHintAndMenu();
    disabled("menu before any run: set-aside disabled", SetAsideItem, SetAsideCaption.In(Language));
    disabled("menu before any run: restore disabled", RestoreItem, RestoreCaption.In(Language));
    RunAndDismiss("menu: clean run", round.Clean, true);
    disabled("menu after a passing run: set-aside disabled", SetAsideItem,
             SetAsideCaption.In(Language));

    RunAndDismiss("menu: failing run", round.Failing, false);
    CheckLogInView("menu: failing run");
    disabled("menu with no set: restore disabled", RestoreItem, RestoreCaption.In(Language));
    HWND ask = ChooseMenuItem(SetAsideItem, SetAsideCaption.In(Language), true);
    FSuite.Expect("menu after a failed run, from the keyboard: set-aside enabled, asks first",
                  ask != nullptr);
    if (ask == nullptr) return;
    CheckListDialog(ask, "set-aside question", SetAsideButton.In(Language), &relative);
    const std::string extra = Text(::GetDlgItem(ask, ListDialogExtraId));
    FSuite.Expect("set-aside question: names the set inside the installation, as the files are",
                  extra.rfind(std::string(SetAsideFolder.In(Language)) + SetStore, 0) == 0, extra);
    Shot("set-aside-ask", ask);
    Press(VK_ESCAPE);
    FSuite.Expect("set-aside question: Esc closes it", gone(ask));
    FSuite.Expect("set-aside cancelled: nothing moved", allThere(true));

    ask = ChooseMenuItem(SetAsideItem, SetAsideCaption.In(Language));
    FSuite.Expect("set-aside chosen again: asks", ask != nullptr);
    if (ask == nullptr) return;
    // Shift+Tab from Cancel reaches the action's button; Enter there moves.
    ::PostMessageW(ask, WM_NEXTDLGCTL, 1, FALSE);
    FSuite.Expect("set-aside question: the focus goes to the move button",
                  WaitFor([&] { return Focus() == ::GetDlgItem(ask, IDOK); }, 5000));
    Press(VK_RETURN);
    result("set-aside", ask, SetAsideCaption.In(Language), false);
    FSuite.Expect("set-aside: the files left their folders", allThere(false));
    const std::vector<std::string> log = checkAgain("set-aside", SuccessBoxText.In(Language));
    // The success line may be followed by the count of archives the check could not read.
    FSuite.Expect("set-aside: the new check passes, shown in the log",
                  std::find(log.begin(), log.end(), SuccessLine.In(Language)) != log.end(),
                  Join(log));
    disabled("menu after the set-aside: set-aside disabled", SetAsideItem,
             SetAsideCaption.In(Language));

    ask = ChooseMenuItem(RestoreItem, RestoreCaption.In(Language));
    FSuite.Expect("menu with a set: restore enabled, asks first", ask != nullptr);
    if (ask == nullptr) return;
    CheckListDialog(ask, "restore question", RestoreButton.In(Language), &relative);
    const std::string from = Text(::GetDlgItem(ask, ListDialogExtraId));
    const std::string prefix = RestoreFolder.In(Language);
    FSuite.Expect(
        "restore question: names the set it comes from, inside the installation",
        from.rfind(prefix + SetStore, 0) == 0 && Exists(root + from.substr(prefix.size())), from);
    Shot("restore-ask", ask);
    CloseBox(ask, IDOK);
    result("restore", ask, RestoreCaption.In(Language), true);
    FSuite.Expect("restore: the files are back", allThere(true));
    checkAgain("restore", ClosingBoxText(false, true));
    disabled("menu after the restore: restore disabled", RestoreItem, RestoreCaption.In(Language));
}

void TDriver::CheckPlayRefused(const std::string& folder, const std::string& expectedLog,
                               bool passes, const std::string& remedy) {
    const std::string name =
        passes ? "--play, the game cannot be started" : "--play, the check fails";
    HWND box = nullptr;
    FSuite.Expect(name + ": a box over the window says so",
                  WaitFor([&] { return (box = FindBox()) != nullptr; }, 120000));
    if (box == nullptr) return;
    const std::string text = Text(::GetDlgItem(box, BoxTextId));
    const std::string game = folder + "\\bin\\H5_Game.exe";
    const size_t named = text.find(game);
    // The way to the menu follows on the next line, as in the check's own box.
    const char* gap = remedy == WayOutLine.In(Language) ? "\n" : "\n\n";
    FSuite.Expect(
        name + ": the game was not started, and why, naming the game once",
        passes
            ? text.rfind(PlayNotStartedText.In(Language), 0) == 0 && named != std::string::npos &&
                  text.find(game, named + 1) == std::string::npos &&
                  text.size() > std::strlen(PlayNotStartedText.In(Language)) + game.size()
            : Unwrapped(text) == (remedy.empty()
                                      ? std::string(PlayRefusedText.In(Language))
                                      : PlayRefusedText.In(Language) + std::string(gap) + remedy),
        text);
    FSuite.Expect(name + ": box owned by the window", ::GetWindow(box, GW_OWNER) == FMain);
    FSuite.Expect(name + ": the folder edit holds the installation", Text(FEdit) == folder,
                  Text(FEdit));
    const std::string expected = ReadFile(expectedLog);
    const std::string log = Text(FMemo);
    FSuite.Expect(name + ": log pane shows the check's log, as the check button does",
                  !expected.empty() && log == expected, FirstDifference(log, expected));
    CheckLogInView(name + ", its box open");
    Shot(passes ? "play-not-started" : "play-refused", box);
    CloseBox(box, IDOK);
    FSuite.Expect(name + ": box closes, the controls are enabled",
                  !::IsWindow(box) && WaitFor([&] { return ControlsEnabled(); }, 10000));
    // The menu offers the set-aside only where the box sends the player to it.
    if (passes || remedy.find(SetAsideCaption.In(Language)) == std::string::npos) return;
    HWND ask = ChooseMenuItem(SetAsideItem, SetAsideCaption.In(Language));
    FSuite.Expect(name + ": the menu offers to set the offending archives aside", ask != nullptr);
    if (ask == nullptr) return;
    Press(VK_ESCAPE);
    FSuite.Expect(name + ": Esc leaves the set-aside",
                  WaitFor([&] { return !::IsWindow(ask); }, 10000));
}

void TDriver::CheckHintPath(int line, const std::string& expected) {
    const std::string name = "hint on line " + std::to_string(line);
    HWND tip = Hint();
    const LRESULT start = ::SendMessageW(FMemo, EM_LINEINDEX, line, 0);
    ::SendMessageW(FMemo, EM_SETSEL, start, start);
    ::SendMessageW(FMemo, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(FMemo, WM_HSCROLL, SB_LEFT, 0);
    const LRESULT at = ::SendMessageW(FMemo, EM_POSFROMCHAR, start + 2, 0);
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at)) + 3};
    ::ClientToScreen(FMemo, &point);
    // Moved onto the line, so that the tip sees the pointer arrive wherever it was.
    ::SetCursorPos(point.x + 6, point.y);
    ::SetCursorPos(point.x, point.y);
    const std::string wanted = expected + "\u00a0\u00a0";
    const bool shown = WaitFor(
        [&] { return tip != nullptr && ::IsWindowVisible(tip) && Text(tip) == wanted; }, 10000);
    FSuite.Expect(name + ": names the line's file inside the installation", shown,
                  tip != nullptr ? Text(tip) : "no hint");
    Shot("hint-path");
    ::SetCursorPos(0, 0);
    WaitFor([&] { return !::IsWindowVisible(tip); }, 10000);
}

void TDriver::CheckBadLanguage(const std::string& value) {
    const std::string name = "--lang " + value;
    if (!Launch(L" --lang " + WideFromUtf8(value))) return;
    HWND box = nullptr;
    FSuite.Expect(name + ": a box says so",
                  WaitFor([&] { return (box = FindBox(WindowCaption)) != nullptr; }, 20000));
    if (box == nullptr) return;
    const std::string text = Text(::GetDlgItem(box, BoxTextId));
    FSuite.Expect(name + ": in both languages, naming the value",
                  text == "--lang принимает ru или en, а не «" + value +
                              "»\n--lang takes ru or en, not \"" + value + "\"",
                  text);
    Shot("bad-language", box);
    CloseBox(box, IDOK);
    DWORD code = STILL_ACTIVE;
    WaitFor([&] { return ::GetExitCodeProcess(FProcess.hProcess, &code) && code != STILL_ACTIVE; },
            10000);
    FSuite.Expect(name + ": the program ends with exit status 2", code == 2, std::to_string(code));
}

void TDriver::CheckShortcut(const std::string& link, const std::string& noGameFolder) {
    const std::string name = "shortcut";
    const std::string folder = Text(FEdit);
    SetText(FEdit, noGameFolder);
    HWND box = ChooseMenuItem(ShortcutItem, ShortcutCaption.In(Language));
    FSuite.Expect(name + ": disabled for a folder without the game", box == nullptr);
    if (box != nullptr) CloseBox(box, IDCANCEL);
    SetText(FEdit, folder);

    // The first writes it, the second finds it there.
    std::string written;
    for (const bool first : {true, false}) {
        const std::string round = name + (first ? " written" : " already there");
        box = ChooseMenuItem(ShortcutItem, ShortcutCaption.In(Language), !first);
        // The shell's first link may take longer than a menu item's usual box.
        if (box == nullptr) {
            WaitFor([&] { return (box = FindBox(ShortcutCaption.In(Language))) != nullptr; },
                    20000);
        }
        FSuite.Expect(round + ": a dialog says what happened", box != nullptr);
        if (box == nullptr) return;
        CheckListDialog(box, round, nullptr, nullptr);
        const std::string head = Text(::GetDlgItem(box, ListDialogQuestionId));
        const std::vector<std::string> lines = ListLines(::GetDlgItem(box, ListDialogListId));
        FSuite.Expect(round + ": says so, and where",
                      head.rfind(first ? ShortcutWritten.In(Language) : ShortcutExists.In(Language),
                                 0) == 0 &&
                          lines == std::vector<std::string>{link},
                      head + "\n" + Join(lines));
        if (!first) {
            // What the shortcut there starts, and how to put a new one in its place.
            const std::string extra = Text(::GetDlgItem(box, ListDialogExtraId));
            FSuite.Expect(round + ": says where it points and how to replace it",
                          head.find(ShortcutReplace.In(Language)) != std::string::npos &&
                              extra.rfind(ShortcutPointsTo.In(Language), 0) == 0 &&
                              extra.find("--play \"" + folder + "\"") != std::string::npos,
                          head + "\n" + extra);
        }
        Shot(first ? "shortcut-written" : "shortcut-exists", box);
        Press(VK_ESCAPE);
        FSuite.Expect(round + ": Esc closes it", WaitFor([&] { return !::IsWindow(box); }, 10000));
        const std::string bytes = ReadFile(link);
        if (first) {
            written = bytes;
            FSuite.Expect(round + ": the file is there", !bytes.empty());
        } else {
            FSuite.Expect(round + ": the file is left as it was", bytes == written);
        }
    }
}

void TDriver::CheckDrop(const TDrop& drop) {
    SetText(FEdit, drop.Folder);
    // A dropped HDROP is memory of the receiving process: it is written there. A pointer serves
    // as the handle of fixed global memory.
    std::wstring names;
    for (const std::string& file : drop.Files) names += WideFromUtf8(file) + L'\0';
    names += L'\0';
    std::vector<char> block(sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
    void* remote = ::VirtualAllocEx(FProcess.hProcess, nullptr, block.size(),
                                    MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written =
        remote != nullptr &&
        ::WriteProcessMemory(FProcess.hProcess, remote, block.data(), block.size(), nullptr);
    FSuite.Expect("drop: the files are handed to the window", written);
    if (!written) return;
    ::PostMessageW(FMain, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
    const std::string expected = ReadFile(drop.ExpectedLog);
    std::string log;
    const bool shown = WaitFor(
        [&] {
            log = Text(FMemo);
            return log == expected;
        },
        30000);
    FSuite.Expect("drop: one verdict line per file, in order", !expected.empty() && shown,
                  FirstDifference(log, expected));
    FSuite.Expect("drop: controls enabled after",
                  WaitFor([&] { return ControlsEnabled(); }, 10000));
    CheckLogInView("drop");
    Shot("drop");
}

bool ParseRun(const std::vector<std::string>& args, int& i, TRun& run) {
    if (static_cast<size_t>(i) + 3 >= args.size()) return false;
    run.Folder = args[++i];
    run.ExpectedLog = args[++i];
    run.Success = args[++i] == "success";
    run.Offending = args[i] == "offending";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The folders may hold characters the ANSI code page lacks: arguments come as UTF-8.
    const std::vector<std::string> args = TPlatform::Default().CommandLineArguments(argc, argv);
    const int count = static_cast<int>(args.size());
    TOptions options;
    for (int i = 0; i < count; ++i) {
        const std::string& arg = args[i];
        bool ok = true;
        if (arg == "--exe" && i + 1 < count) {
            options.Exe = args[++i];
        } else if (arg == "--startup-folder" && i + 1 < count) {
            options.StartupFolder = args[++i];
        } else if (arg == "--name" && i + 1 < count) {
            options.Name = args[++i];
        } else if (arg == "--dpi" && i + 1 < count) {
            options.Dpi = std::atoi(args[++i].c_str());
        } else if (arg == "--code-page" && i + 1 < count) {
            options.CodePage = static_cast<unsigned>(std::atoi(args[++i].c_str()));
        } else if (arg == "--shots") {
            options.Shots = true;
        } else if (arg == "--dialog") {
            options.Dialog = true;
        } else if (arg == "--resize") {
            options.Resize = true;
        } else if (arg == "--run") {
            options.Runs.emplace_back();
            ok = ParseRun(args, i, options.Runs.back());
        } else if (arg == "--reason" && static_cast<size_t>(i) + 3 < args.size()) {
            options.Reasons.push_back(
                {args[i + 1] == "enter", std::atoi(args[i + 2].c_str()), args[i + 3]});
            i += 3;
        } else if (arg == "--menu" && i + 3 < count) {
            options.Menus.push_back({args[i + 1], args[i + 2], args[i + 3]});
            i += 3;
        } else if (arg == "--drop" && i + 3 < count) {
            // The folder, the log expected, then every file up to the next option.
            TDrop drop{args[i + 1], args[i + 2], {}};
            for (i += 3; i < count && args[i].rfind("--", 0) != 0; ++i)
                drop.Files.push_back(args[i]);
            --i;
            options.Drops.push_back(drop);
        } else if (arg == "--elevated-restore" && i + 1 < count) {
            options.ElevatedRestore = args[++i];
        } else if (arg == "--elevated-restore-set" && i + 1 < count) {
            options.ElevatedRestoreSet = args[++i];
        } else if ((arg == "--play-refused" || arg == "--play-not-started") && i + 2 < count) {
            options.PlayPasses = arg == "--play-not-started";
            options.PlayFolder = args[++i];
            options.PlayLog = args[++i];
        } else if (arg == "--remedy" && i + 1 < count) {
            options.PlayRemedy = args[++i];
        } else if (arg == "--shortcut" && i + 2 < count) {
            options.ShortcutLink = args[++i];
            options.NoGameFolder = args[++i];
        } else if (arg == "--language" && i + 1 < count) {
            Language = args[++i] == "en" ? lgEnglish : lgRussian;
        } else if (arg == "--exe-arg" && i + 1 < count) {
            options.ExeArguments += L" " + WideFromUtf8(args[++i]);
        } else if (arg == "--hint" && i + 2 < count) {
            options.HintLine = std::atoi(args[++i].c_str());
            options.HintExpected = args[++i];
        } else if (arg == "--bad-language" && i + 1 < count) {
            options.BadLanguage = args[++i];
        } else if (arg == "--close-during-run") {
            ok = options.CloseGiven = ParseRun(args, i, options.CloseDuringRun);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "gui-driver: bad argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.Exe.empty()) {
        std::fputs("gui-driver: --exe is required\n", stderr);
        return 2;
    }
    // Coordinates and fonts as the window, which is DPI aware, sees them.
    ::SetProcessDPIAware();

    TSuite suite(options.Name);
    {
        TDriver driver(options, suite);
        driver.CheckSystem();
        if (!options.ElevatedRestoreSet.empty()) {
            driver.CheckElevatedRestoreOfASet(options.ElevatedRestoreSet);
        }
        if (!options.BadLanguage.empty()) {
            driver.CheckBadLanguage(options.BadLanguage);
        } else if (!options.ElevatedRestore.empty()) {
            driver.CheckElevatedRestore(options.ElevatedRestore);
        } else if (!options.PlayFolder.empty()) {
            if (driver.Start(L" --play \"" + WideFromUtf8(options.PlayFolder) + L"\"")) {
                driver.CheckPlayRefused(options.PlayFolder, options.PlayLog, options.PlayPasses,
                                        options.PlayRemedy);
                for (const TReason& reason : options.Reasons) driver.CheckReason(reason);
                if (!options.ShortcutLink.empty()) {
                    driver.CheckShortcut(options.ShortcutLink, options.NoGameFolder);
                }
                driver.CheckClose();
            }
        } else if (driver.Start()) {
            driver.CheckStartUp();
            for (const TMenuRound& round : options.Menus) driver.CheckMenu(round);
            if (options.Dialog) driver.CheckFolderDialog();
            for (size_t i = 0; i < options.Runs.size(); ++i) {
                driver.CheckRun(options.Runs[i], static_cast<int>(i) + 1);
            }
            for (const TDrop& drop : options.Drops) driver.CheckDrop(drop);
            for (const TReason& reason : options.Reasons) driver.CheckReason(reason);
            if (options.HintLine >= 0) driver.CheckHintPath(options.HintLine, options.HintExpected);
            if (options.Resize) driver.CheckResize();
            if (options.CloseGiven) {
                driver.CheckCloseDuringRun(options.CloseDuringRun);
            } else {
                driver.CheckClose();
            }
        }
    }
    return suite.Finish();
}
