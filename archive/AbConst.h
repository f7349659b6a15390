// Archive error codes with the class that raises each and its one fixed message text, and the
// texts of the volume prompts.
#pragma once

// The one table of archive errors: code name, number, class raised, message.
#define AB_ERROR_TABLE(X)                                                   \
    X(AbUserAbort, 9, "EAbUserAbort", "Process aborted by user")            \
    X(AbFileNotFound, 25, "EAbFileNotFound", "File not found")              \
    X(AbZipInvalid, 28, "EAbZipInvalid", "Invalid file - not a PKZip file") \
    X(AbFullPathRequired, 40, "EAbException", "Full Path Required")         \
    X(AbInnerArchiveRefused, 64, "EAbInnerArchiveRefused", "Inner archive refused")

enum TAbErrorCode : int {
#define AB_ERROR_CODE(name, number, className, text) name = number,
    AB_ERROR_TABLE(AB_ERROR_CODE)
#undef AB_ERROR_CODE
};

struct TAbError {
    TAbErrorCode Code;
    const char* ClassName;
    const char* Text;
};

// Every row of the table, for walking it.
inline constexpr TAbError AbErrors[] = {
#define AB_ERROR_ROW(name, number, className, text) {name, className, text},
    AB_ERROR_TABLE(AB_ERROR_ROW)
#undef AB_ERROR_ROW
};

// The message of code; "Unknown error" for a code outside the table.
const char* AbStrRes(int code);

// The texts of the default volume prompts.
extern const char* const AbDiskRequestCaption;
extern const char* const AbLastDiskRequestText;
extern const char* const AbNthDiskRequestText;  // %d: the disk number, from 1
