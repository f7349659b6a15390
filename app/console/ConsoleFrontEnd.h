// The command line as a check run's front end: log lines, and with --explain their reasons, go
// to the standard output, line by line to a terminal, where they show the progress, and in
// blocks to a file or a pipe. The log already ends with the run's closing line, so the closing box
// shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "actions/CheckRun.h"
#include "platform/Platform.h"

class TConsoleFrontEnd : public TActionOutput {
  public:
    // With quiet set, no log line is written (a report is printed instead); with explain set,
    // every reason follows its line, indented.
    TConsoleFrontEnd(TPlatform& platform, bool quiet, bool explain)
        : FPlatform(platform),
          FQuiet(quiet),
          FExplain(explain),
          FInBlocks(!platform.StandardOutputIsTerminal()) {}
    // Writes what is still held back.
    ~TConsoleFrontEnd();
    TConsoleFrontEnd(const TConsoleFrontEnd&) = delete;
    TConsoleFrontEnd& operator=(const TConsoleFrontEnd&) = delete;

    void AppendLine(const std::string& line) override;
    void ExplainLine(const std::string& reason) override;
    bool ShowsReasons() const override { return !FQuiet && FExplain; }
    void ShowClosingBox(const std::string&, const std::string&, unsigned) override {}
    // Progress goes with the log; a complaint and a remark go to stderr, after what the log
    // holds so far.
    void Say(const std::string& line) override { Write(line + "\n"); }
    void Complain(const std::string& line) override;
    void WriteText(const std::string& text) override { Write(text); }
    void Remark(const std::string& text) override;

    // Writes text to the standard output unless a write failed before; the first failure is
    // kept and nothing more is written. Output to a file or a pipe is held back until a block is
    // full or Flush is called.
    void Write(std::string_view text);
    // Writes what is held back.
    void Flush();
    // The failed write's status; success while every write went through.
    const TStatus& WriteStatus() const { return FWriteStatus; }

  private:
    TPlatform& FPlatform;
    bool FQuiet;
    bool FExplain;
    bool FInBlocks;
    TStatus FWriteStatus;
    std::string FHeld;
};
