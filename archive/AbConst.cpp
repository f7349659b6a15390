#include "archive/AbConst.h"

namespace {

struct TAbMessage {
    TAbErrorCode Code;
    const char* Text;
};

constexpr TAbMessage Messages[] = {
    {AbUserAbort, "Process aborted by user"},
    {AbFileNotFound, "File not found"},
    {AbZipInvalid, "Invalid file - not a PKZip file"},
    {AbFullPathRequired, "Full Path Required"},
};

}  // namespace

const TAbErrorCode AbErrorCodes[4] = {AbUserAbort, AbFileNotFound, AbZipInvalid,
                                      AbFullPathRequired};

const char* AbStrRes(int code) {
    for (const auto& message : Messages) {
        if (message.Code == code) return message.Text;
    }
    return "Unknown error";
}

const char* const AbDiskRequestCaption = "Insert floppy";
const char* const AbLastDiskRequestText = "Insert the last disk in the spanned disk set";
const char* const AbNthDiskRequestText = "Insert disk number %d of the spanned disk set";
