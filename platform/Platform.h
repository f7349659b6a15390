// The one door to the operating system. Every layer above reaches files, drives, code pages
// and error texts through TPlatform; one implementation per operating system is compiled in.
// Nothing here creates, changes or deletes a file, except the calls marked as writing below: the
// set-aside unit alone uses them, to move mods out of the way and back. Every text crossing this
// door is UTF-8: paths, names, registry strings and the system's messages alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Processes.h"
#include "platform/Status.h"
#include "platform/Texts.h"

// File attribute bits, with the values Windows gives them.
constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSystem = 0x04;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;
constexpr uint32_t faNormal = 0x80;

// The attributes of a path.
struct TFileAttributes {
    uint32_t Attributes = 0;  // fa... bits

    bool IsDirectory() const { return (Attributes & faDirectory) != 0; }
};

// Drive types, numbered as Windows numbers them.
enum TDriveType : unsigned {
    dtUnknown = 0,
    dtNoRootDir = 1,
    dtRemovable = 2,
    dtFixed = 3,
    dtRemote = 4,
    dtCdRom = 5,
    dtRamDisk = 6,
};

// What other processes may do with a file while we hold it open for reading.
enum class TShareMode {
    shDenyNone,   // others may read and write
    shExclusive,  // others may not open it at all
};

// Message box flags and answers, with the values Windows gives them.
constexpr unsigned mbOk = 0x0000;
constexpr unsigned mbOkCancel = 0x0001;
constexpr unsigned mbIconError = 0x0010;
constexpr unsigned mbIconInformation = 0x0040;
constexpr unsigned mbTaskModal = 0x2000;
constexpr int idOk = 1;
constexpr int idCancel = 2;

// Registry roots the program reads, and the value type it accepts.
enum TRegistryRoot {
    rrClassesRoot,
    rrLocalMachine,
};
constexpr uint32_t RegSz = 1;

// A registry value as read: its type and its data. A string value (RegSz) is its text in UTF-8,
// every code unit kept, NULs and all; a value of any other type is its raw bytes.
struct TRegistryValue {
    uint32_t Type = 0;
    std::string Data;
};

// One entry of a folder search.
struct TFolderEntry {
    std::string Name;  // bare name
    uint32_t Attributes = 0;
};

// Whether a listed name is a folder's "." or "..", which a listing of what it holds passes over.
inline bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

// A running folder search over entries of every attribute class; the system's search handle is
// closed when the object goes.
class TFolderSearch {
  public:
    virtual ~TFolderSearch() = default;
    const TFolderEntry& Current() const { return FCurrent; }
    // Moves to the next entry: success, or errNoMoreFiles at the end, or the failure.
    virtual TStatus Next() = 0;

  protected:
    TFolderEntry FCurrent;
};

// The fixed file-information block of a version resource (52 bytes), field by field.
struct TFixedFileInfo {
    uint32_t Signature = 0;
    uint32_t StrucVersion = 0;
    uint32_t FileVersionMS = 0;
    uint32_t FileVersionLS = 0;
    uint32_t ProductVersionMS = 0;
    uint32_t ProductVersionLS = 0;
    uint32_t FileFlagsMask = 0;
    uint32_t FileFlags = 0;
    uint32_t FileOS = 0;
    uint32_t FileType = 0;
    uint32_t FileSubtype = 0;
    uint32_t FileDateMS = 0;
    uint32_t FileDateLS = 0;
};
constexpr size_t FixedFileInfoSize = 52;

// The block as a file holds it: the fields above in order, each 32 bits, little-endian.
// block must hold FixedFileInfoSize bytes.
TFixedFileInfo DecodeFixedFileInfo(const uint8_t* block);

// A file opened for reading. Positions are absolute; there is no shared file pointer.
class TReadFile {
  public:
    virtual ~TReadFile() = default;

    // The file's size in bytes. Throws EReadError when the system cannot tell.
    virtual int64_t Size() = 0;

    // Reads up to count bytes at offset into buffer and returns how many arrived: fewer only
    // at the end of the file. Throws EReadError when the system fails the read.
    virtual size_t ReadAt(int64_t offset, void* buffer, size_t count) = 0;

    // The count bytes at offset where the file holds them in memory already, valid as long as
    // the file; null when it does not (a file on disk never does), and they must be read.
    virtual const uint8_t* BytesAt(int64_t offset, size_t count) {
        (void)offset;
        (void)count;
        return nullptr;
    }
};

// A journal opened for appending. What Append was handed is on the disk, not merely handed to
// the system, when it returns success; the file is closed when the object goes.
class TJournalWriter {
  public:
    virtual ~TJournalWriter() = default;
    // Appends text (whole lines) and flushes it to the disk once.
    virtual TStatus Append(std::string_view text) = 0;
};

// What a path itself is: a link is a link, never what it points to.
enum class TEntryKind { ekFile, ekFolder, ekLink, ekOther };

// A path's kind and identity, read without following a link at its end.
struct TEntryStatus {
    TEntryKind Kind = TEntryKind::ekOther;
    uint64_t Volume = 0;  // the device, or the volume's serial number
    uint64_t FileId = 0;  // the inode, or the file index
    int64_t Size = 0;
    int64_t ModifiedNs = 0;  // compared only, never shown
    uint32_t Links = 0;

    bool IsSameFile(const TEntryStatus& other) const {
        return Volume == other.Volume && FileId == other.FileId;
    }
    // The same file, neither grown, shrunk nor written since.
    bool IsUnchanged(const TEntryStatus& other) const {
        return IsSameFile(other) && Kind == other.Kind && Size == other.Size &&
               ModifiedNs == other.ModifiedNs;
    }
};

// An exclusive lock on a file, held while the object lives. The system drops it with the process,
// so a killed run never leaves it behind.
class TFileLock {
  public:
    virtual ~TFileLock() = default;
};

// A folder held open for a writing run and named relative to from then on, so that no folder
// on the way is looked up again: on POSIX a descriptor opened without following a link; on
// Windows a handle that shares no deletion, so that nobody renames, removes or replaces the
// folder while it is held, and whose final path was the path asked for. Released when it goes.
class TPinnedFolder {
  public:
    TPinnedFolder(std::string path, const TEntryStatus& identity)
        : FPath(std::move(path)), FIdentity(identity) {}
    TPinnedFolder(const TPinnedFolder&) = delete;
    TPinnedFolder& operator=(const TPinnedFolder&) = delete;
    virtual ~TPinnedFolder() = default;

    // The path it was pinned at, for what is shown.
    const std::string& Path() const { return FPath; }
    // What the held folder is, read from the handle itself.
    const TEntryStatus& Identity() const { return FIdentity; }

  private:
    std::string FPath;
    TEntryStatus FIdentity;
};

class TPlatform {
  public:
    TPlatform() = default;
    // A platform is passed by reference; a copy would silently talk to another target.
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;
    virtual ~TPlatform() = default;

    // The implementation of the operating system this program was built for. Never deleted.
    static TPlatform& Default();

    // --- Files and folders

    // The attributes of path, or the failure: errFileNotFound, errPathNotFound, errInvalidName,
    // others as the system says.
    virtual TResult<TFileAttributes> FileAttributes(const std::string& path) = 0;
    // Whether path is there and is a file (anything but a folder), or is there and is a folder;
    // false when its attributes cannot be read.
    bool FileExists(const std::string& path);
    bool DirectoryExists(const std::string& path);

    // What path is, a link at its end not followed; the failure when it cannot be read.
    virtual TResult<TEntryStatus> EntryStatus(const std::string& path) = 0;
    // What name in folder is, a link at its end not followed.
    virtual TResult<TEntryStatus> EntryStatusIn(TPinnedFolder& folder, const std::string& name) = 0;

    // Starts a search for pattern: a folder path followed by "*" lists the folder (its "." and
    // ".." included, where the system has them), a plain path finds that entry. The search, never
    // null, standing on the first entry; or the failure when it cannot start or finds nothing
    // (errFileNotFound for no entry at all, errPathNotFound for no folder). A folder comes in the
    // system's order on Windows; on POSIX in the order NTFS keeps a folder, so that a tree is
    // listed alike on every machine: "." and ".." first, then by the names' UTF-16 code units
    // after simple upper-casing, a byte that is not valid UTF-8 counting as 0xDC00 + the byte.
    virtual TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) = 0;

    // path made absolute against the current folder, with "." and ".." resolved. Never fails:
    // a path that cannot be expanded comes back as it was.
    virtual std::string ExpandFileName(const std::string& path) = 0;

    // The current folder; or the failure when the system cannot name it (on POSIX a folder
    // nested deeper than a path can reach).
    virtual TResult<std::string> CurrentFolder() = 0;

    // path with every link and "." or ".." resolved, as the file system finally reaches it;
    // empty when path does not exist.
    virtual std::string RealPath(const std::string& path) = 0;

    // Whether the archive layer accepts path as a full path.
    virtual bool IsFullPath(const std::string& path) = 0;

    // The type of the drive named by root ("A:", "C:" ...); dtUnknown when the system cannot tell.
    virtual TDriveType DriveType(const std::string& root) = 0;

    // The separator of folders in a path: "\" on Windows, "/" on POSIX.
    virtual char PathDelimiter() = 0;
    // Whether this is Windows itself, whose registry the game's installer wrote to, rather than
    // a system that runs the game under Wine.
    virtual bool IsWindows() = 0;

    // Two ways to put a name under a folder.
    // JoinPath, for a fixed name that the game looks up (data, texts.pak, bin\H5_Game.exe ...):
    // FolderPrefix(folder), then name. On Windows that is all. POSIX names tell
    // case where Windows names do not, so there name becomes the entry's real name: name itself
    // when such an entry exists, else the first entry of the folder, in listing order, that
    // equals it case ignored, else name as given. Never fails.
    virtual std::string JoinPath(const std::string& folder, std::string_view name) = 0;
    // AppendName, for a name taken literally: one just listed from folder, a search pattern, a
    // name the program makes. FolderPrefix(folder), then name.
    std::string AppendName(const std::string& folder, std::string_view name);

    // The one form a folder is kept in: text without its trailing delimiters, unless text
    // names a root ("/", "\", "C:\"), which keeps its delimiter.
    std::string NormalFolder(const std::string& text);
    // How every path under folder begins, and how a folder is shown among paths: folder and
    // one delimiter; a root as it stands.
    std::string FolderPrefix(const std::string& folder);
    // Whether a and b name one entry as the file system tells names apart: case ignored on
    // Windows; byte for byte elsewhere, where two names in different cases are two files.
    bool SamePathText(std::string_view a, std::string_view b);

    // The most bytes a full path may hold on this system, in UTF-8.
    virtual size_t LongestPath() = 0;

    // Success when path is short enough for the system to create it: a file, or a folder that
    // is to hold files. errFilenameTooLong otherwise.
    virtual TStatus PathLengthStatus(const std::string& path, bool folder) = 0;

    // --- Reading

    // Opens an existing file for reading only; never creates one. Throws EFOpenError
    // ("Cannot open file "<full path>". <system text>") when the system refuses.
    virtual std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) = 0;

    // Opens the regular file name in folder for reading; errCantResolve for a link.
    virtual TResult<std::unique_ptr<TReadFile>> OpenReadIn(TPinnedFolder& folder,
                                                           const std::string& name) = 0;
    // Opens an existing regular file for reading, refusing a link at its end (errCantResolve)
    // and anything but a regular file.
    virtual TResult<std::unique_ptr<TReadFile>> OpenReadNoFollow(const std::string& path) = 0;

    // The fixed file-information block of the version resource of the file at path; or the
    // failure: the system's code when the file cannot be read, errResourceTypeNotFound when it
    // has no version resource or its root block is not exactly 52 bytes long.
    virtual TResult<TFixedFileInfo> FileVersionBlock(const std::string& path) = 0;

    // Where the archive layer takes its large blocks (a directory read whole, the entries'
    // blocks). Linux asks for blocks of 4 MiB and more in 2 MiB pages where the system offers
    // them: a large directory then costs a few hundred page faults rather than thousands. Other
    // systems take ordinary memory.
    virtual std::pmr::memory_resource& LargeBlockMemory() {
        return *std::pmr::new_delete_resource();
    }

    // --- Text and code pages

    // The system's text for an error code, without trailing blanks or full stop.
    virtual std::string SystemErrorMessage(uint32_t code) = 0;
    // What an error code means to the player (FailureOfCode, and on POSIX the errno a code of
    // its own carries).
    virtual TFailureMeaning MeaningOf(uint32_t code) { return {FailureOfCode(code), 0}; }

    // The ANSI and OEM code pages (on POSIX: 65001 for UTF-8 and 866).
    virtual unsigned AnsiCodePage() = 0;
    virtual unsigned OemCodePage() = 0;

    // text, bytes in the ANSI or in the OEM code page, as UTF-8.
    virtual std::string AnsiToUtf8(std::string_view text) = 0;
    virtual std::string OemToUtf8(std::string_view text) = 0;
    // An archive entry's stored name as UTF-8: a name made on an MS-DOS host is in the OEM code
    // page (read as ANSI where the two code pages are one), every other name in the ANSI code
    // page.
    std::string ArchiveNameToUtf8(std::string_view name, bool madeOnMsDos);

    // Whether a and b are equal with case ignored, under the user's default locale.
    virtual bool SameTextIgnoreCase(std::string_view a, std::string_view b) = 0;
    // The order of a and b with case ignored: below 0, 0 or above 0. Agrees with
    // SameTextIgnoreCase on equality.
    virtual int CompareTextIgnoreCase(std::string_view a, std::string_view b) = 0;
    // Whether byte index of text begins a character rather than continuing one (a UTF-8
    // continuation byte never does).
    static bool StartsCharacter(std::string_view text, size_t index);

    // Whether text ends with suffix, case ignored as SameTextIgnoreCase does. False when suffix
    // is empty or longer than text, or when the tail would begin inside a character.
    bool EndsTextIgnoreCase(std::string_view text, std::string_view suffix);

    // --- The program's environment

    // The program's arguments, its name left out, in UTF-8. The POSIX build takes argv as it is;
    // Windows hands its own command line over, so that a name outside the ANSI code page
    // survives.
    virtual std::vector<std::string> CommandLineArguments(int argc, char** argv) = 0;

    // The value of the environment variable name; empty when it is unset or empty.
    virtual std::string EnvironmentVariable(const std::string& name) = 0;
    // The language the user's settings ask for: on Windows the user's interface language, else
    // the locale the environment names (LanguageOfLocale).
    virtual TLanguage UserLanguage();
    // The user's home folder without a trailing delimiter; empty when the system cannot tell.
    virtual std::string HomeFolder() = 0;

    // The local date and time as YYYYMMDD-HHMMSS.
    virtual std::string LocalTimeStamp() = 0;

    // --- Processes

    // The programs this one starts. Never deleted; lives as long as the platform.
    virtual TProcesses& Processes() = 0;

    // --- Registry

    // The value name (empty: the default value) of key under root, as a 32-bit program sees the
    // registry. The key is opened for reading with the first access that is granted of: read;
    // standard read rights with value query and subkey enumeration; value query alone. The
    // failure when the key cannot be opened or has no such value (errFileNotFound when either
    // does not exist); the POSIX build has no registry and always fails so.
    virtual TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string& key,
                                                      const std::string& name) = 0;

    // --- Console and message box

    // Writes text to the standard output and flushes it. A Windows console is handed the
    // characters, so it shows them whatever its code page; redirected output gets UTF-8 bytes
    // with no byte-order mark (on POSIX: the bytes as they are). Success, or the system's error
    // when the text could not be written whole (a full disk, a closed pipe).
    virtual TStatus WriteStandardOutput(std::string_view text) = 0;
    // Writes text to the standard error as WriteStandardOutput writes to the standard output,
    // except that on Windows a redirected "\n" becomes "\r\n", as in a C text stream.
    virtual TStatus WriteStandardError(std::string_view text) = 0;
    // Whether the standard output is a terminal (a console on Windows) that a person watches,
    // rather than a file or a pipe.
    virtual bool StandardOutputIsTerminal() = 0;
    // Reads up to size bytes of the standard input into buffer: the count read, 0 at its end;
    // or the system's error (a standard input that is closed, a folder, an I/O error). A Windows
    // console's characters come as UTF-8.
    virtual TResult<size_t> ReadStandardInput(char* buffer, size_t size) = 0;

    // A message box without owner window; returns the button pressed (idOk, idCancel ...).
    virtual int ShowMessageBox(const std::string& text, const std::string& caption,
                               unsigned flags) = 0;

  protected:
    // --- Reading

    // Raises the EFOpenError of OpenRead for path and the system's error code.
    [[noreturn]] void RaiseOpenError(const std::string& path, uint32_t code);

    // --- Writing (the writer's door)

    // The writing calls. Only the writer reaches them, through TPlatformWrites; a link at the
    // end of a path is never followed.
    friend class TPlatformWrites;
    friend class TPlatformWrapper;
    // Writing: renames the file from to to on the same volume. Never copies and never replaces:
    // errAlreadyExists when to exists, and from stays.
    virtual TStatus MoveFileNoReplace(const std::string& from, const std::string& to) = 0;
    // Writing: renames the file from to to on the same volume, replacing what to names at once
    // (a link there is replaced, never followed). Never copies.
    virtual TStatus ReplaceFile(const std::string& from, const std::string& to) = 0;
    // Writing: creates the folder path (its parent must exist); errAlreadyExists when something
    // is there.
    virtual TStatus CreateFolder(const std::string& path) = 0;
    // Writing: deletes the file path.
    virtual TStatus RemoveFile(const std::string& path) = 0;
    // Writing: deletes the folder path, only when it is empty (errDirNotEmpty otherwise).
    virtual TStatus RemoveEmptyFolder(const std::string& path) = 0;
    // Success when a file could be created in folder now; tried with a file that never gets a
    // name or vanishes on its own, so a killed run leaves nothing behind.
    virtual TStatus ProbeFolderWritable(const std::string& folder) = 0;
    // Writing: creates the journal path, which must not exist yet (errAlreadyExists), and opens
    // it for appending.
    virtual TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string& path) = 0;
    // Writing: creates path when missing and holds it locked; errLockViolation when another
    // holder has it, in this process or another; errCantResolve when path is a link, and a
    // failure when it is no regular file.
    virtual TResult<std::unique_ptr<TFileLock>> LockFile(const std::string& path) = 0;
    // Writing: flushes folder's entries (names made, moved or removed in it) to the disk.
    virtual TStatus FlushFolder(const std::string& folder) = 0;
    // Success when the file path could be renamed now: on Windows, no other process holds it
    // open without letting it be deleted (a running game); elsewhere, when it is there.
    virtual TStatus ProbeMovable(const std::string& path) = 0;

    // Pins the folder path; errCantResolve when it is a link or no longer the folder the path
    // names, errDirectoryName when it is no folder.
    virtual TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string& path) = 0;
    // Pins the folder name in folder, as PinFolder does.
    virtual TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder& folder,
                                                                const std::string& name) = 0;
    // Writing: creates the folder name in folder (errAlreadyExists when something is there)
    // and pins it.
    virtual TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder& folder,
                                                                   const std::string& name) = 0;
    // Writing: renames name in from to toName in to. Never copies and never replaces:
    // errAlreadyExists when toName exists, and name stays. A link moves as itself.
    virtual TStatus MoveNoReplaceIn(TPinnedFolder& from, const std::string& name, TPinnedFolder& to,
                                    const std::string& toName) = 0;
    // Writing: deletes the file name in folder.
    virtual TStatus RemoveFileIn(TPinnedFolder& folder, const std::string& name) = 0;
    // Writing: deletes the empty folder name in folder; a pin on it must be let go first.
    virtual TStatus RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) = 0;
    // Writing: OpenJournal and LockFile for name in folder.
    virtual TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder& folder,
                                                                   const std::string& name) = 0;
    virtual TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder& folder,
                                                           const std::string& name) = 0;
    // Writing: flushes folder's entries to the disk.
    virtual TStatus FlushPinned(TPinnedFolder& folder) = 0;
};

// Forwards every call to another platform and its processes, so a test overrides only what it
// changes: a process call overridden here is the one the wrapper's Processes() answers.
class TPlatformWrapper : public TPlatform, public TProcesses {
  public:
    explicit TPlatformWrapper(TPlatform& target) : FTarget(target) {}

    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        return FTarget.FileAttributes(path);
    }
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) override {
        return FTarget.OpenRead(path, share);
    }
    std::string ExpandFileName(const std::string& path) override {
        return FTarget.ExpandFileName(path);
    }
    TResult<std::string> CurrentFolder() override { return FTarget.CurrentFolder(); }
    bool IsFullPath(const std::string& path) override { return FTarget.IsFullPath(path); }
    TDriveType DriveType(const std::string& root) override { return FTarget.DriveType(root); }
    std::string SystemErrorMessage(uint32_t code) override {
        return FTarget.SystemErrorMessage(code);
    }
    TFailureMeaning MeaningOf(uint32_t code) override { return FTarget.MeaningOf(code); }
    unsigned AnsiCodePage() override { return FTarget.AnsiCodePage(); }
    unsigned OemCodePage() override { return FTarget.OemCodePage(); }
    std::string AnsiToUtf8(std::string_view text) override { return FTarget.AnsiToUtf8(text); }
    std::string OemToUtf8(std::string_view text) override { return FTarget.OemToUtf8(text); }
    TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) override {
        return FTarget.FindFirst(pattern);
    }
    bool SameTextIgnoreCase(std::string_view a, std::string_view b) override {
        return FTarget.SameTextIgnoreCase(a, b);
    }
    int CompareTextIgnoreCase(std::string_view a, std::string_view b) override {
        return FTarget.CompareTextIgnoreCase(a, b);
    }
    char PathDelimiter() override { return FTarget.PathDelimiter(); }
    bool IsWindows() override { return FTarget.IsWindows(); }
    std::string JoinPath(const std::string& folder, std::string_view name) override {
        return FTarget.JoinPath(folder, name);
    }
    TResult<TFixedFileInfo> FileVersionBlock(const std::string& path) override {
        return FTarget.FileVersionBlock(path);
    }
    int ShowMessageBox(const std::string& text, const std::string& caption,
                       unsigned flags) override {
        return FTarget.ShowMessageBox(text, caption, flags);
    }
    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string& key,
                                              const std::string& name) override {
        return FTarget.ReadRegistryValue(root, key, name);
    }
    TStatus WriteStandardOutput(std::string_view text) override {
        return FTarget.WriteStandardOutput(text);
    }
    TStatus WriteStandardError(std::string_view text) override {
        return FTarget.WriteStandardError(text);
    }
    bool StandardOutputIsTerminal() override { return FTarget.StandardOutputIsTerminal(); }
    TResult<size_t> ReadStandardInput(char* buffer, size_t size) override {
        return FTarget.ReadStandardInput(buffer, size);
    }
    size_t LongestPath() override { return FTarget.LongestPath(); }
    std::vector<std::string> CommandLineArguments(int argc, char** argv) override {
        return FTarget.CommandLineArguments(argc, argv);
    }
    std::string EnvironmentVariable(const std::string& name) override {
        return FTarget.EnvironmentVariable(name);
    }
    std::pmr::memory_resource& LargeBlockMemory() override { return FTarget.LargeBlockMemory(); }
    std::string HomeFolder() override { return FTarget.HomeFolder(); }
    std::string RealPath(const std::string& path) override { return FTarget.RealPath(path); }
    std::string LocalTimeStamp() override { return FTarget.LocalTimeStamp(); }
    TResult<TEntryStatus> EntryStatus(const std::string& path) override {
        return FTarget.EntryStatus(path);
    }
    TResult<std::unique_ptr<TReadFile>> OpenReadNoFollow(const std::string& path) override {
        return FTarget.OpenReadNoFollow(path);
    }
    TResult<TEntryStatus> EntryStatusIn(TPinnedFolder& folder, const std::string& name) override {
        return FTarget.EntryStatusIn(folder, name);
    }
    TResult<std::unique_ptr<TReadFile>> OpenReadIn(TPinnedFolder& folder,
                                                   const std::string& name) override {
        return FTarget.OpenReadIn(folder, name);
    }
    TStatus PathLengthStatus(const std::string& path, bool folder) override {
        return FTarget.PathLengthStatus(path, folder);
    }
    TProcesses& Processes() override { return *this; }
    TStatus ReplaceWithProgram(const std::vector<std::string>& command, const std::string& folder,
                               const TEnvironmentAdditions& extra) override {
        return FTarget.Processes().ReplaceWithProgram(command, folder, extra);
    }
    TBriefRun RunBriefly(const std::vector<std::string>& command, int milliseconds) override {
        return FTarget.Processes().RunBriefly(command, milliseconds);
    }
    TStatus StartProgram(const std::vector<std::string>& command, const std::string& folder,
                         const TEnvironmentAdditions& extra) override {
        return FTarget.Processes().StartProgram(command, folder, extra);
    }
    std::string FindOnPath(const std::string& program) override {
        return FTarget.Processes().FindOnPath(program);
    }

  protected:
    TPlatform& Target() { return FTarget; }

    TStatus MoveFileNoReplace(const std::string& from, const std::string& to) override {
        return FTarget.MoveFileNoReplace(from, to);
    }
    TStatus ReplaceFile(const std::string& from, const std::string& to) override {
        return FTarget.ReplaceFile(from, to);
    }
    TStatus CreateFolder(const std::string& path) override { return FTarget.CreateFolder(path); }
    TStatus RemoveFile(const std::string& path) override { return FTarget.RemoveFile(path); }
    TStatus RemoveEmptyFolder(const std::string& path) override {
        return FTarget.RemoveEmptyFolder(path);
    }
    TStatus ProbeFolderWritable(const std::string& folder) override {
        return FTarget.ProbeFolderWritable(folder);
    }
    TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string& path) override {
        return FTarget.OpenJournal(path);
    }
    TResult<std::unique_ptr<TFileLock>> LockFile(const std::string& path) override {
        return FTarget.LockFile(path);
    }
    TStatus FlushFolder(const std::string& folder) override { return FTarget.FlushFolder(folder); }
    TStatus ProbeMovable(const std::string& path) override { return FTarget.ProbeMovable(path); }
    TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string& path) override {
        return FTarget.PinFolder(path);
    }
    TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder& folder,
                                                        const std::string& name) override {
        return FTarget.PinFolderIn(folder, name);
    }
    TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder& folder,
                                                           const std::string& name) override {
        return FTarget.CreateFolderIn(folder, name);
    }
    TStatus MoveNoReplaceIn(TPinnedFolder& from, const std::string& name, TPinnedFolder& to,
                            const std::string& toName) override {
        return FTarget.MoveNoReplaceIn(from, name, to, toName);
    }
    TStatus RemoveFileIn(TPinnedFolder& folder, const std::string& name) override {
        return FTarget.RemoveFileIn(folder, name);
    }
    TStatus RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) override {
        return FTarget.RemoveEmptyFolderIn(folder, name);
    }
    TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder& folder,
                                                           const std::string& name) override {
        return FTarget.OpenJournalIn(folder, name);
    }
    TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder& folder,
                                                   const std::string& name) override {
        return FTarget.LockFileIn(folder, name);
    }
    TStatus FlushPinned(TPinnedFolder& folder) override { return FTarget.FlushPinned(folder); }

  private:
    TPlatform& FTarget;
};
