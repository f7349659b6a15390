#include "tests/support/AnsiBytes.h"

#include "platform/Win32Text.h"

std::string AnsiBytes(std::string_view utf8) {
    return NarrowToCodePage(WideFromUtf8(utf8), CP_ACP);
}
