#include "archive/AbExcept.h"

#include <string>

EAbException::EAbException(int errorCode)
    : EBaseException(AbStrRes(errorCode)), FErrorCode(errorCode) {}

EAbDirectoryTooLarge::EAbDirectoryTooLarge(uint64_t bytes)
    : EBaseException("Central directory too large (" +
                     std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB)"),
      FMebibytes((bytes + (1u << 20) - 1) >> 20) {}
