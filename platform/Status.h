// What a platform call that does not throw reports: success, or the error that stopped it,
// numbered as Windows numbers its errors on every build. A call that also gives a value returns
// a TResult: the value on success, the failure's status otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// Windows error codes that callers tell apart; the POSIX build maps errno onto them.
constexpr uint32_t errSuccess = 0;
constexpr uint32_t errFileNotFound = 2;
constexpr uint32_t errPathNotFound = 3;
constexpr uint32_t errTooManyOpenFiles = 4;
constexpr uint32_t errAccessDenied = 5;
constexpr uint32_t errNotEnoughMemory = 8;
constexpr uint32_t errInvalidDrive = 15;  // a drive letter that names no drive
constexpr uint32_t errNotSameDevice = 17;
constexpr uint32_t errNoMoreFiles = 18;
constexpr uint32_t errWriteProtect = 19;
constexpr uint32_t errCrc = 23;
constexpr uint32_t errWriteFault = 29;
constexpr uint32_t errReadFault = 30;
constexpr uint32_t errSharingViolation = 32;
constexpr uint32_t errLockViolation = 33;
constexpr uint32_t errHandleDiskFull = 39;
constexpr uint32_t errBrokenPipe = 109;
constexpr uint32_t errDiskFull = 112;
constexpr uint32_t errInvalidName = 123;
constexpr uint32_t errDirNotEmpty = 145;
constexpr uint32_t errBusy = 170;
constexpr uint32_t errAlreadyExists = 183;
constexpr uint32_t errFilenameTooLong = 206;
constexpr uint32_t errDirectoryName = 267;  // a file where a folder is wanted
constexpr uint32_t errIoDevice = 1117;
constexpr uint32_t errResourceTypeNotFound = 1813;  // a file without a version block
constexpr uint32_t errCantResolve = 1921;           // a link where none is followed
// A FIFO, device or socket where a file is to be read, in the range Windows leaves to
// applications: no system code says that.
constexpr uint32_t errNotRegularFile = 0x30000000;
// A program that the system would run through the command interpreter, which reads its
// arguments as commands: it is not started.
constexpr uint32_t errBatchFile = 0x30000001;

// What a failure means to the player, for the failures the program words itself; sfOther for
// every other, which keeps the system's words.
enum TSystemFailure {
    sfOther,
    sfNotFound,
    sfNotAFolder,
    sfIsAFolder,
    sfBadName,
    sfAccessDenied,
    sfNotPermitted,
    sfReadOnly,
    sfDiskFull,
    sfInUse,
    sfLocked,
    sfBusy,
    sfLinkLoop,
    sfNameTooLong,
    sfIoError,
    sfNoMoreFiles,
    sfNoVersionBlock,
    sfNotRegularFile,
};

// What a code means, and the number the system itself knows the failure by.
struct TFailureMeaning {
    TSystemFailure Failure = sfOther;
    // The errno a POSIX failure without a Windows code carries; 0 for a Windows code.
    int Errno = 0;
};

// The failure a Windows code stands for, on every build.
TSystemFailure FailureOfCode(uint32_t code);

class TStatus {
  public:
    // Success.
    TStatus() = default;
    // The error code; errSuccess is success.
    explicit TStatus(uint32_t code) : FCode(code) {}

    bool IsOk() const { return FCode == errSuccess; }
    uint32_t Code() const { return FCode; }
    // The file, or a folder on its way, does not exist.
    bool IsNotFound() const { return FCode == errFileNotFound || FCode == errPathNotFound; }

  private:
    uint32_t FCode = errSuccess;
};

template <typename T>
class TResult {
  public:
    // Success with value, or with what converts to one (a pointer to a derived class ...).
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U&&, T>>>
    TResult(U&& value) : FValue(std::forward<U>(value)) {}
    // A failure. REQUIRES: !status.IsOk().
    TResult(TStatus status) : FStatus(status) {}

    bool IsOk() const { return FStatus.IsOk(); }
    const TStatus& Status() const { return FStatus; }
    // The value; after a failure, a T made by default.
    const T& Value() const { return FValue; }
    T& Value() { return FValue; }
    const T* operator->() const { return &FValue; }

  private:
    TStatus FStatus;
    T FValue{};
};
