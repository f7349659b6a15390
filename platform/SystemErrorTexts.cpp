#include "platform/SystemErrorTexts.h"

namespace {

const TText* OwnText(TSystemFailure failure) {
    using namespace SystemErrorTexts;
    switch (failure) {
        case sfNotFound:
            return &NotFound;
        case sfNotAFolder:
            return &NotAFolder;
        case sfIsAFolder:
            return &IsAFolder;
        case sfBadName:
            return &BadName;
        case sfAccessDenied:
            return &AccessDenied;
        case sfNotPermitted:
            return &NotPermitted;
        case sfReadOnly:
            return &ReadOnly;
        case sfDiskFull:
            return &DiskFull;
        case sfInUse:
            return &InUse;
        case sfLocked:
            return &Locked;
        case sfBusy:
            return &Busy;
        case sfLinkLoop:
            return &LinkLoop;
        case sfNameTooLong:
            return &NameTooLong;
        case sfIoError:
            return &IoError;
        case sfNoMoreFiles:
            return &NoMoreFiles;
        case sfNoVersionBlock:
            return &NoVersionBlock;
        case sfNotRegularFile:
            return &NotRegularFile;
        case sfOther:
            break;
    }
    return nullptr;
}

std::string TextOfCode(uint32_t code, const std::string& systemText, TPlatform& platform,
                       TLanguage language) {
    const TFailureMeaning meaning = platform.MeaningOf(code);
    if (const TText* own = OwnText(meaning.Failure)) return own->In(language);
    if (meaning.Errno != 0) {
        return SystemErrorTexts::WithErrno.Filled(language,
                                                  {systemText, std::to_string(meaning.Errno)});
    }
    return SystemErrorTexts::WithCode.Filled(language, {systemText, std::to_string(code)});
}

}  // namespace

std::string SystemErrorText(const TStatus& status, TPlatform& platform, TLanguage language) {
    return TextOfCode(status.Code(), platform.SystemErrorMessage(status.Code()), platform,
                      language);
}

std::string SystemErrorText(const EFOpenError& error, TPlatform& platform, TLanguage language) {
    if (error.Code() == errSuccess) return error.SystemText();
    return TextOfCode(error.Code(), error.SystemText(), platform, language);
}
