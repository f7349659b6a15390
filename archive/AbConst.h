// Archive error codes and the one fixed message text of each.
#pragma once

enum TAbErrorCode : int {
    AbUserAbort = 9,
    AbFileNotFound = 25,
    AbZipInvalid = 28,
    AbFullPathRequired = 40,
};

// Every code above, for walking the table.
extern const TAbErrorCode AbErrorCodes[4];

// The message of code; "Unknown error <code>" for a code outside the table.
const char* AbStrRes(int code);

// The texts of the default volume prompts.
extern const char* const AbDiskRequestCaption;
extern const char* const AbLastDiskRequestText;
extern const char* const AbNthDiskRequestText;  // %d: the disk number, from 1
