// The one door to the operating system. Every layer above reaches files, drives, code pages
// and error texts through TPlatform; one implementation per operating system is compiled in.
// Nothing here ever creates, changes or deletes a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// File attribute bits, with the values Windows gives them.
constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSystem = 0x04;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;
constexpr uint32_t faNormal = 0x80;

// Windows error codes that callers tell apart; the POSIX build maps errno onto them.
constexpr uint32_t errSuccess = 0;
constexpr uint32_t errFileNotFound = 2;
constexpr uint32_t errPathNotFound = 3;
constexpr uint32_t errAccessDenied = 5;
constexpr uint32_t errNoMoreFiles = 18;
constexpr uint32_t errSharingViolation = 32;
constexpr uint32_t errInvalidName = 123;

// The attributes of a path, or the error that kept them from being read.
struct TFileAttributes {
    bool Valid = false;
    uint32_t Attributes = 0;
    uint32_t ErrorCode = errSuccess;  // set when !Valid

    bool IsDirectory() const { return Valid && (Attributes & faDirectory) != 0; }
    bool IsFile() const { return Valid && (Attributes & faDirectory) == 0; }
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

// A file opened for reading. Positions are absolute; there is no shared file pointer.
class TReadFile {
  public:
    virtual ~TReadFile() = default;

    // The file's size in bytes. Throws EReadError when the system cannot tell.
    virtual int64_t Size() = 0;

    // Reads up to count bytes at offset into buffer and returns how many arrived: fewer only
    // at the end of the file. Throws EReadError when the system fails the read.
    virtual size_t ReadAt(int64_t offset, void* buffer, size_t count) = 0;
};

class TPlatform {
  public:
    virtual ~TPlatform() = default;

    // The implementation of the operating system this program was built for. Never deleted.
    static TPlatform& Default();

    // The attributes of path, or !Valid with a Windows error code (2 file not found,
    // 3 path not found, 123 invalid name, others as the system says).
    virtual TFileAttributes FileAttributes(const std::string& path) = 0;

    // Opens an existing file for reading only; never creates one. Throws EFOpenError
    // ("Cannot open file "<full path>". <system text>") when the system refuses.
    virtual std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) = 0;

    // path made absolute against the current folder, with "." and ".." resolved. Never fails:
    // a path that cannot be expanded comes back as it was.
    virtual std::string ExpandFileName(const std::string& path) = 0;

    // Whether the archive layer accepts path as a full path.
    virtual bool IsFullPath(const std::string& path) = 0;

    // The type of the drive named by root ("A:", "C:" ...); dtUnknown when the system cannot tell.
    virtual TDriveType DriveType(const std::string& root) = 0;

    // The system's text for an error code, without trailing blanks or full stop.
    virtual std::string SystemErrorMessage(uint32_t code) = 0;

    // The ANSI and OEM code pages (on POSIX: 65001 for UTF-8 and 866).
    virtual unsigned AnsiCodePage() = 0;
    virtual unsigned OemCodePage() = 0;

    // Converts text from the OEM to the ANSI code page in place; the length may change where
    // the ANSI code page is UTF-8.
    virtual void OemToAnsi(std::string& text) = 0;

  protected:
    // Raises the EFOpenError of OpenRead for path and the system's error code.
    [[noreturn]] void RaiseOpenError(const std::string& path, uint32_t code);
};

// Forwards every call to another platform, so a test overrides only what it changes.
class TPlatformWrapper : public TPlatform {
  public:
    explicit TPlatformWrapper(TPlatform& target) : FTarget(target) {}

    TFileAttributes FileAttributes(const std::string& path) override {
        return FTarget.FileAttributes(path);
    }
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) override {
        return FTarget.OpenRead(path, share);
    }
    std::string ExpandFileName(const std::string& path) override {
        return FTarget.ExpandFileName(path);
    }
    bool IsFullPath(const std::string& path) override { return FTarget.IsFullPath(path); }
    TDriveType DriveType(const std::string& root) override { return FTarget.DriveType(root); }
    std::string SystemErrorMessage(uint32_t code) override {
        return FTarget.SystemErrorMessage(code);
    }
    unsigned AnsiCodePage() override { return FTarget.AnsiCodePage(); }
    unsigned OemCodePage() override { return FTarget.OemCodePage(); }
    void OemToAnsi(std::string& text) override { FTarget.OemToAnsi(text); }

  protected:
    TPlatform& Target() { return FTarget; }

  private:
    TPlatform& FTarget;
};
