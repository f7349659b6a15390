// A platform whose files live in memory, with switches that make chosen calls answer otherwise
// and counters that show what was opened and read. Everything not overridden goes to the real
// platform.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/Platform.h"

class TMemPlatform : public TPlatformWrapper {
  public:
    TMemPlatform() : TPlatformWrapper(TPlatform::Default()) {}

    // A full path for name, which the real file system never sees.
    std::string PathOf(const std::string& name) { return Target().ExpandFileName(name); }
    void AddFile(const std::string& path, std::string bytes);
    void AddFolder(const std::string& path) { FFolders.insert(path); }

    TFileAttributes FileAttributes(const std::string& path) override;
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) override;
    TDriveType DriveType(const std::string& root) override;
    unsigned AnsiCodePage() override;

    // Switches.
    std::optional<uint32_t> RefuseOpen;     // OpenRead fails with this error code
    std::optional<TDriveType> DriveAnswer;  // every drive answers this type
    std::optional<unsigned> AnsiCodePageAnswer;

    // Counters.
    int OpenCalls = 0;
    int OpenFiles = 0;  // files opened and not yet released
    int ReadCalls = 0;
    int DriveTypeCalls = 0;
    std::optional<TShareMode> LastShareMode;

  private:
    std::map<std::string, std::shared_ptr<const std::string>> FFiles;
    std::set<std::string> FFolders;
};
