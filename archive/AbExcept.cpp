#include "archive/AbExcept.h"

EAbException::EAbException(int errorCode)
    : EBaseException(AbStrRes(errorCode)), FErrorCode(errorCode) {}
