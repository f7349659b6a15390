// A removable drive A: holding one disk of a spanned set at a time. Every prompt for another
// disk is recorded and answered by Answer, which may put another disk in the drive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/MemPlatform.h"

class TRemovableDrivePlatform : public TMemPlatform {
  public:
    // The archive's path on the drive.
    static constexpr const char* Path = "A:\\set.zip";

    struct TPrompt {
        std::string Text, Caption;
        unsigned Flags;
    };
    struct TAnswer {
        int Button;
        int Disk = -1;  // index into Disks put in the drive before answering; -1: none
    };

    // Drive letters are full paths as they stand; only A: is removable.
    std::string ExpandFileName(const std::string& path) override { return path; }
    bool IsFullPath(const std::string&) override { return true; }
    TDriveType DriveType(const std::string& root) override {
        return root == "A:" ? dtRemovable : dtFixed;
    }
    int ShowMessageBox(const std::string& text, const std::string& caption,
                       unsigned flags) override;

    // Puts Disks[index] in the drive.
    void InsertDisk(size_t index) { AddFile(Path, Disks.at(index)); }
    // Answers the coming prompts in turn, then cancels.
    void AnswerInTurn(std::vector<TAnswer> answers);

    std::vector<std::string> Disks;
    std::vector<TPrompt> Prompts;
    // Without one, every prompt is cancelled.
    std::function<TAnswer(const std::string& text)> Answer;
};
