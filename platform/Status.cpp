#include "platform/Status.h"

TSystemFailure FailureOfCode(uint32_t code) {
    switch (code) {
        case errFileNotFound:
        case errPathNotFound:
        case errInvalidDrive:
            return sfNotFound;
        case errDirectoryName:
            return sfNotAFolder;
        case errInvalidName:
            return sfBadName;
        case errAccessDenied:
            return sfAccessDenied;
        case errWriteProtect:
            return sfReadOnly;
        case errHandleDiskFull:
        case errDiskFull:
            return sfDiskFull;
        case errSharingViolation:
            return sfInUse;
        case errLockViolation:
            return sfLocked;
        case errBusy:
            return sfBusy;
        case errCantResolve:
            return sfLinkLoop;
        case errFilenameTooLong:
            return sfNameTooLong;
        case errCrc:
        case errWriteFault:
        case errReadFault:
        case errIoDevice:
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
