// The command line as a check run's front end: log lines go to the standard output as they
// come; the closing box becomes the exit status.
#pragma once

#include <string>

#include "app/CheckRun.h"
#include "platform/Platform.h"

class TConsoleFrontEnd : public TRunFrontEnd {
  public:
    // With quiet set, no line is written (a report is printed instead).
    TConsoleFrontEnd(TPlatform& platform, bool quiet) : FPlatform(platform), FQuiet(quiet) {}

    void ClearLog() override {}
    void AppendLine(const std::string& line) override;
    void ProcessMessages() override {}
    void ShowClosingBox(const std::string& text, const std::string& caption,
                        unsigned flags) override;
    void SetControlsEnabled(bool) override {}

    // 0 after the information box, 1 after the error box.
    int ExitStatus() const { return FFailed ? 1 : 0; }

  private:
    TPlatform& FPlatform;
    bool FQuiet;
    bool FFailed = true;
};
