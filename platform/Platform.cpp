#include "platform/Platform.h"

#include "platform/RuntimeErrors.h"

void TPlatform::RaiseOpenError(const std::string& path, uint32_t code) {
    throw EFOpenError(ExpandFileName(path), SystemErrorMessage(code));
}
