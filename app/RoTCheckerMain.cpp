// RoT.Checker.exe: the window that checks a Heroes of Might and Magic V installation. Reads no
// command line; ends with exit code 0 when the window is closed.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <exception>

#include "app/UMainForm.h"

namespace {

// The shell's folder dialog wants OLE on the window's thread.
class TOleScope {
  public:
    TOleScope() : FInitialized(SUCCEEDED(::OleInitialize(nullptr))) {}
    TOleScope(const TOleScope&) = delete;
    TOleScope& operator=(const TOleScope&) = delete;
    ~TOleScope() {
        if (FInitialized) ::OleUninitialize();
    }

  private:
    bool FInitialized;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    const TOleScope ole;
    try {
        TMainForm mainForm(instance);
        if (!mainForm.Show(showCommand)) return 1;
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) mainForm.Dispatch(message);
        return 0;
    } catch (const std::exception& failure) {
        // Only exhausted resources get here; the window's own procedure shows what a run drops.
        ShowFailureBox(nullptr, failure);
        return 1;
    }
}
