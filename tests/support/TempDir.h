// A fresh folder under the system's temporary folder for tests that need real files; removed
// with everything in it when the object goes. Remembers the size and modification time of every
// file it wrote, so a test can prove that nothing touched them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class TTempDir {
  public:
    TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    ~TTempDir();

    // Paths are UTF-8, as the platform takes them.
    // The folder's full path, without a trailing separator.
    const std::string& Path() const { return FPath; }
    // relative ("a/b.zip") under the folder, with the platform's separators.
    std::string PathOf(const std::string& relative) const;

    // Writes bytes to relative (parent folders made as needed) and returns the full path.
    std::string WriteFile(const std::string& relative, const std::string& bytes);
    std::string MakeFolder(const std::string& relative);
    // Removes a written file, which is then no longer checked.
    void RemoveFile(const std::string& relative);

    // Written files whose size or modification time changed, or that are gone.
    std::vector<std::string> ChangedFiles() const;
    // Adds a GoogleTest failure for each of ChangedFiles (defined in test_support, so that the
    // benchmarks use the folder without GoogleTest).
    void ExpectFilesUnchanged() const;

  private:
    struct TStamp {
        std::uintmax_t Size;
        std::filesystem::file_time_type Time;
    };
    std::string FPath;
    std::map<std::string, TStamp> FWritten;
};
