#include "archive/AbConst.h"

const char* AbStrRes(int code) {
    for (const auto& error : AbErrors) {
        if (error.Code == code) return error.Text;
    }
    return "Unknown error";
}

const char* const AbDiskRequestCaption = "Insert floppy";
const char* const AbLastDiskRequestText = "Insert the last disk in the spanned disk set";
const char* const AbNthDiskRequestText = "Insert disk number %d of the spanned disk set";
