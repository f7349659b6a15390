#include "platform/Status.h"

TSystemFailure FailureOfCode(uint32_t code) {
    switch (code) {
        case errFileNotFound:
        case errPathNotFound:
        case 15:  // ERROR_INVALID_DRIVE: a drive letter that names no drive
            return sfNotFound;
        case errDirectoryName:
            return sfNotAFolder;
        case errInvalidName:
            return sfBadName;
        case errAccessDenied:
            return sfAccessDenied;
        case errWriteProtect:
            return sfReadOnly;
        case 39:   // ERROR_HANDLE_DISK_FULL
        case 112:  // ERROR_DISK_FULL
            return sfDiskFull;
        case errSharingViolation:
            return sfInUse;
        case errLockViolation:
            return sfLocked;
        case 170:  // ERROR_BUSY
            return sfBusy;
        case errCantResolve:
            return sfLinkLoop;
        case errFilenameTooLong:
            return sfNameTooLong;
        case 23:    // ERROR_CRC
        case 29:    // ERROR_WRITE_FAULT
        case 30:    // ERROR_READ_FAULT
        case 1117:  // ERROR_IO_DEVICE
            return sfIoError;
        case errNoMoreFiles:
            return sfNoMoreFiles;
        case errResourceTypeNotFound:
            return sfNoVersionBlock;
        case errNotRegularFile:
            return sfNotRegularFile;
        default:
            return sfOther;
    }
}
