// Archives dropped onto the window: each judged against the installation in the folder edit,
// its line kept with its file for the reason box and the hint.
#include <string>
#include <vector>

#include "actions/ModsAction.h"
#include "actions/RunTexts.h"
#include "app/window/UMainForm.h"
#include "app/window/Win32Handles.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "game/InstallationLayout.h"
#include "platform/Utf8.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

namespace {

// Whether root holds any of the game's executable, profiles and data, as a check tells a folder
// that is not the game's.
bool HoldsGame(const std::string& root) {
    TPlatform& platform = TPlatform::Default();
    return !root.empty() &&
           (platform.FileExists(InstallationFile(platform, root, GameExecutable)) ||
            platform.DirectoryExists(InstallationFolder(platform, root, ProfilesFolder)) ||
            platform.DirectoryExists(InstallationFolder(platform, root, DataFolder)));
}

}  // namespace

void TMainForm::OnDropFiles(HDROP drop) {
    std::vector<std::string> files;
    {
        const TDrop owned(drop);
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring name(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            if (!name.empty()) files.push_back(Utf8FromWide(name));
        }
    }
    if (files.empty()) return;
    RunBusy([&] { JudgeDroppedFiles(files); });
}

void TMainForm::JudgeDroppedFiles(const std::vector<std::string>& files) {
    const TControlsDisabled disabled(*this);
    TModsRequest request;
    request.Root = FolderRoot();
    request.Files = files;
    request.Language = WindowLanguage();
    FLogShowsCheck = false;
    ClearLog();
    JudgeMods(request, TPlatform::Default(), *this);
    ShowLogEnd();
}

void TMainForm::NamesIncomplete(const std::vector<TNamesGap>& gaps, TLanguage language) {
    // Without the game's files the gaps are the folder's, not the game's: the field is wrong.
    if (!HoldsGame(FolderRoot().Text())) {
        AppendLine(DropOnWrongFolder.In(WindowLanguage()));
        ExplainLine(PickGameFolder.In(WindowLanguage()));
        return;
    }
    AppendLine(NamesNotCollected.In(WindowLanguage()));
    for (const TNamesGap& gap : gaps) {
        AppendLine(RunTexts::OffenderIndent + EscapeControlCharacters(NamesGapLine(gap, language)));
        ExplainLine(EscapeControlCharacters(NamesGapReasonText(gap, language)));
    }
}

void TMainForm::Judged(const TVerdict& verdict, TLanguage language) {
    TActionOutput::Judged(verdict, language);
    if (!FEntries.empty()) FEntries.back().Dropped = verdict.Path;
}

void TMainForm::JudgedInside(const TVerdict& verdict, TLanguage language) {
    TActionOutput::Judged(verdict, language);
    if (!FEntries.empty()) FEntries.back().Dropped = verdict.Path;
}
