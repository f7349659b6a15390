#include "platform/Status.h"

#include "platform/Platform.h"

std::string TStatus::Message(TPlatform& platform) const {
    return platform.SystemErrorMessage(FCode);
}
