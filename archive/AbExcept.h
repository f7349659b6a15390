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

// Why an entry was not opened as an archive of its own.
enum TInnerRefusal : uint8_t {
    irMethod,        // compressed by a method other than stored or deflated
    irEncrypted,     // encrypted
    irTooLarge,      // inflates past the size cap or the ratio cap
    irSizeMismatch,  // its data gives another size than its record says
    irDamaged,       // its compressed data is damaged
    irSpanned,       // it lies in a spanned set, whose volumes an inner archive never follows
};

// An entry that is not opened as an archive of its own; Reason() says why.
class EAbInnerArchiveRefused : public EAbException {
  public:
    explicit EAbInnerArchiveRefused(TInnerRefusal reason)
        : EAbException(AbInnerArchiveRefused), FReason(reason) {}
    const char* ClassName() const override { return "EAbInnerArchiveRefused"; }
    TInnerRefusal Reason() const { return FReason; }

  private:
    TInnerRefusal FReason;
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
