#include "platform/RuntimeErrors.h"

EReadError::EReadError() : EStreamError("Stream read error") {}

EFOpenError::EFOpenError(const std::string& fullPath, const std::string& systemText, uint32_t code)
    : EStreamError("Cannot open file \"" + fullPath + "\". " + systemText),
      FSystemText(systemText),
      FCode(code) {}

EListError::EListError(long long index)
    : EBaseException("List index out of bounds (" + std::to_string(index) + ")") {}

EAssertionFailed::EAssertionFailed(const std::string& text, const std::string& unit, int line)
    : EBaseException(text + " (" + unit + ", line " + std::to_string(line) + ")") {}
