#include "job/DataFiles.h"

#include <QDir>
#include <QFileDevice>

#include <cerrno>

namespace DataFiles {

Error fileError(int err, const QFileDevice& file, const QString& operation)
{
    Error e = err != 0 ? errorFromErrno(err, operation) : makeError(ErrorNumber::PathFileAccess, operation);
    e.description = file.errorString();
    return e;
}

Error makeFolder(const QString& folder)
{
    errno = 0;
    if (QDir().mkpath(folder))
        return {};
    const int err = errno;
    Error e = err != 0 ? errorFromErrno(err, QStringLiteral("mkdir"), true)
                       : makeError(ErrorNumber::PathNotFound, QStringLiteral("mkdir"));
    e.description = QStringLiteral("The folder %1 cannot be created").arg(folder);
    return e;
}

}
