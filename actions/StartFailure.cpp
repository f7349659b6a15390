#include "actions/StartFailure.h"

#include "platform/SystemErrorTexts.h"

namespace {

constexpr TText BatchFileRefused = {
    "это пакетный файл (.bat, .cmd): Windows выполняет его через интерпретатор команд, который "
    "может принять аргументы за команды, поэтому он не запускается. Укажите вместо него .exe "
    "игры (bin\\H5_Game.exe) или ярлык «Проверить и играть»",
    "it is a batch file (.bat, .cmd): Windows runs it through the command interpreter, which may "
    "take its arguments for commands, so it is not started. Name the game's .exe "
    "(bin\\H5_Game.exe) or the shortcut \"Проверить и играть\" instead",
};

}  // namespace

std::string StartFailureReason(const TStatus& status, const std::string& program,
                               TPlatform& platform, TLanguage language) {
    if (status.Code() == errBatchFile) return BatchFileRefused.In(language);
    // Some of the system's texts name the program as %1.
    return FillText(SystemErrorText(status, platform, language), {program});
}
