#include "actions/StartFailure.h"

#include "actions/PlayTexts.h"
#include "platform/SystemErrorTexts.h"

std::string StartFailureReason(const TStatus& status, const std::string& program,
                               TPlatform& platform, TLanguage language) {
    if (status.Code() == errBatchFile) return PlayTexts::BatchFileRefused.In(language);
    // Some of the system's texts name the program as %1.
    return FillText(SystemErrorText(status, platform, language), {program});
}
