// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Error.h"

#include <cerrno>
#include <cstring>

// Folds related errno values onto one numbered error, with the system's own message as the
// description; an errno with no case here keeps its raw value as the number.
Error errorFromErrno(int err, const QString& operation, bool folderOnTheWay)
{
    int number = err;
    switch (err) {
    // errno 0 means success: the default Error has number 0, so ok() holds.
    case 0:
        return {};
    case ENOENT:
        // A missing entry yields 53, a missing folder on the way 76.
        number = folderOnTheWay ? ErrorNumber::PathNotFound : ErrorNumber::FileNotFound;
        break;
    case ENOTDIR:
        number = ErrorNumber::PathNotFound;
        break;
    case EEXIST:
    case ENOTEMPTY:
        // A non-empty target folder is reported like an existing file (58).
        number = ErrorNumber::FileExists;
        break;
    case EACCES:
    case EPERM:
        number = ErrorNumber::PermissionDenied;
        break;
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        number = ErrorNumber::PathFileAccess;
        break;
    case EIO:
        number = ErrorNumber::DeviceIo;
        break;
    case ENOSPC:
    case EDQUOT:
        number = ErrorNumber::DiskFull;
        break;
    case EMFILE:
    case ENFILE:
    case EMLINK:
        number = ErrorNumber::TooManyFiles;
        break;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        // EINVAL and EILSEQ are both taken as a refused name.
        number = ErrorNumber::BadFileName;
        break;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        number = ErrorNumber::DeviceUnavailable;
        break;
    case ENOMEM:
        number = ErrorNumber::OutOfMemory;
        break;
    default:
        break;
    }
    return { number, operation, QString::fromLocal8Bit(std::strerror(err)) };
}

Error makeError(int number, const QString& operation, const QString& description)
{
    return { number, operation, description };
}
