#include "platform/PeVersion.h"

bool ReadPeFixedFileInfo(TReadFile&, TFixedFileInfo&) noexcept { return false; }
