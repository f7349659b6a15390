// The archive errors: each carries an integer code and that code's fixed message.
#pragma once

#include <cstdint>

#include "archive/AbConst.h"
#include "platform/RuntimeErrors.h"

class EAbException : public EBaseException {
  public:
    explicit EAbException(int errorCode);
    int ErrorCode() const { return FErrorCode; }
    const char* ClassName() const override { return "EAbException"; }

  private:
    int FErrorCode;
};

class EAbZipException : public EAbException {
  public:
    using EAbException::EAbException;
    const char* ClassName() const override { return "EAbZipException"; }
};

// The file cannot be read as a ZIP archive.
class EAbZipInvalid : public EAbZipException {
  public:
    EAbZipInvalid() : EAbZipException(AbZipInvalid) {}
    const char* ClassName() const override { return "EAbZipInvalid"; }
};

// A request or progress handler asked to stop.
class EAbUserAbort : public EAbException {
  public:
    EAbUserAbort() : EAbException(AbUserAbort) {}
    const char* ClassName() const override { return "EAbUserAbort"; }
};

// A volume the load needs is not there.
class EAbFileNotFound : public EAbException {
  public:
    EAbFileNotFound() : EAbException(AbFileNotFound) {}
    const char* ClassName() const override { return "EAbFileNotFound"; }
};

// A central directory larger than the reader will hold in memory, whatever the archive claims;
// the archive is refused rather than read.
class EAbDirectoryTooLarge : public EBaseException {
  public:
    explicit EAbDirectoryTooLarge(uint64_t bytes);
    const char* ClassName() const override { return "EAbDirectoryTooLarge"; }
    // The directory's size in whole MiB, rounded up.
    uint64_t Mebibytes() const { return FMebibytes; }

  private:
    uint64_t FMebibytes;
};
