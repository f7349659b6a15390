// The log pane's menu, one row per item: its command, its caption, when it can be chosen and
// what it does; and the shortcut its last item writes.
#include <algorithm>
#include <string>

#include "app/window/DesktopShortcut.h"
#include "app/window/ListDialog.h"
#include "app/window/LogPaneHint.h"
#include "app/window/MainFormLayout.h"
#include "app/window/UMainForm.h"
#include "app/window/Win32Handles.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "game/InstallationLayout.h"
#include "platform/Utf8.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

// Rows appear in this order. A row without a caption is a separator, and its other fields are not
// used. Enabled is asked each time the menu opens, Action when the row's command arrives.
const TMainForm::TMenuItem TMainForm::LogPaneMenu[] = {
    {SetAsideItemId, &SetAsideItem, &TMainForm::CanSetAside, &TMainForm::SetAsideClick},
    {RestoreItemId, &RestoreItem, &TMainForm::CanRestore, &TMainForm::RestoreClick},
    {0, nullptr, nullptr, nullptr},
    {ShortcutItemId, &ShortcutItem, &TMainForm::CanCreateShortcut, &TMainForm::ShortcutClick},
};

void TMainForm::OnLogPaneMenu(LPARAM lParam) {
    // Screen coordinates are signed: without the casts, a point on a monitor left of or above the
    // primary one would turn into a large positive number.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        // From the keyboard: under the caret, as the pane shows it.
        DWORD start = 0;
        ::SendMessageW(Memo1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        const LRESULT position = ::SendMessageW(Memo1, EM_POSFROMCHAR, start, 0);
        // The pane gives no position for a caret behind the last character; the menu then starts
        // from the pane's top left corner.
        at = position == -1 ? POINT{0, 0}
                            : POINT{static_cast<short>(LOWORD(position)),
                                    static_cast<short>(HIWORD(position))};
        RECT client{};
        ::GetClientRect(Memo1, &client);
        // The caret may be scrolled out of view, so the menu is kept at the pane: a y of 300 in a
        // client area 200 high becomes 200.
        at.x = std::clamp<LONG>(at.x, 0, client.right);
        at.y = std::clamp<LONG>(at.y + Scale(LogFontHeight), 0, client.bottom);
        ::ClientToScreen(Memo1, &at);
    }
    const TMenu menu(::CreatePopupMenu());
    if (!menu) return;
    for (const TMenuItem& item : LogPaneMenu) {
        if (item.Caption == nullptr) {
            ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        ::AppendMenuW(menu.get(), MF_STRING | ((this->*item.Enabled)() ? MF_ENABLED : MF_GRAYED),
                      static_cast<UINT_PTR>(item.Id),
                      ShownWideFromUtf8(item.Caption->In(WindowLanguage())).c_str());
    }
    // The choice comes back as a command, so the action runs from the window's own loop.
    const THintPause pause(FHint, FHintPauses);
    ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                     FHandle, nullptr);
}

bool TMainForm::OnMenuCommand(int id) {
    // Separators are passed over, so their id of 0 matches no row; an id outside the table gives
    // false and runs nothing.
    const auto item =
        std::find_if(std::begin(LogPaneMenu), std::end(LogPaneMenu),
                     [&](const TMenuItem& row) { return row.Caption && row.Id == id; });
    if (item == std::end(LogPaneMenu)) return false;
    (this->*item->Action)();
    return true;
}

bool TMainForm::CanCreateShortcut() const {
    // The shortcut checks at every start, so the game need only be there, not pass today.
    TPlatform& platform = TPlatform::Default();
    const std::string root = FolderRoot().Text();
    // The order spares the disk: the file is looked for only when no run is under way and a folder
    // is named.
    return !FRunning && !root.empty() &&
           platform.FileExists(InstallationFile(platform, root, GameExecutable));
}

void TMainForm::ShortcutClick() {
    // Asked again because the command arrives after the menu has closed, and the folder or the
    // game may have changed since the item was drawn.
    if (!CanCreateShortcut()) return;
    RunBusy([&] {
        const TLanguage language = WindowLanguage();
        const TShortcutOutcome outcome = CreatePlayShortcut(FolderRoot().Text(), language);
        // Starts out as the failure message; the two branches for a written and an existing
        // shortcut replace the question, and the last one only adds the error. The action button
        // stays empty, as there is nothing to confirm.
        TListDialogContent content{
            ShortcutCaption.In(language), ShortcutFailed.In(language), {}, "", ""};
        if (!outcome.Path.empty()) content.Lines.push_back(EscapeControlCharacters(outcome.Path));
        if (outcome.Result == TShortcutResult::srWritten) {
            content.Question = ShortcutWritten.In(language);
        } else if (outcome.Result == TShortcutResult::srExists) {
            content.Question =
                ShortcutExists.In(language) + std::string(" ") + ShortcutReplace.In(language);
            // The extra line appears only when the existing shortcut's target is known.
            if (!outcome.ExistingTarget.empty()) {
                content.Extra = ShortcutPointsTo.Filled(
                    language, {EscapeControlCharacters(outcome.ExistingTarget)});
            }
        } else {
            content.Lines.push_back(outcome.Error);
        }
        Ask(content);
    });
}
