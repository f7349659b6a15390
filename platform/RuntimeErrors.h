// The run-time library's own failures: stream, list and assertion errors. They carry fixed
// message texts and pass through the archive and checker layers unchanged.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Base of every failure this program raises; the class name is part of what tools print.
class EBaseException : public std::exception {
  public:
    explicit EBaseException(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const { return FMessage; }
    virtual const char* ClassName() const = 0;

  private:
    std::string FMessage;
};

class EStreamError : public EBaseException {
  public:
    using EBaseException::EBaseException;
    const char* ClassName() const override { return "EStreamError"; }
};

// A read that delivers fewer bytes than it must: "Stream read error".
class EReadError : public EStreamError {
  public:
    EReadError();
    const char* ClassName() const override { return "EReadError"; }
};

// A file the platform refuses to open: "Cannot open file "<full path>". <system text>".
class EFOpenError : public EStreamError {
  public:
    EFOpenError(const std::string& fullPath, const std::string& systemText, uint32_t code = 0);
    const char* ClassName() const override { return "EFOpenError"; }
    // The system's text alone, without the path.
    const std::string& SystemText() const { return FSystemText; }
    // The system's error code, numbered as Status.h numbers them; 0 when unknown.
    uint32_t Code() const { return FCode; }

  private:
    std::string FSystemText;
    uint32_t FCode;
};

// An index outside a list: "List index out of bounds (<index>)".
class EListError : public EBaseException {
  public:
    explicit EListError(long long index);
    const char* ClassName() const override { return "EListError"; }
};

// A broken precondition: "<text> (<unit>, line <n>)".
class EAssertionFailed : public EBaseException {
  public:
    EAssertionFailed(const std::string& text, const std::string& unit, int line);
    const char* ClassName() const override { return "EAssertionFailed"; }
};
