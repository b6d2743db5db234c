/*
 * These helpers wrap Qt file writes so that each failure becomes an Error. errno is cleared before
 * a call, so a nonzero value afterwards comes from that failure. fileError turns a nonzero errno
 * into an errno-based error, and a zero one into a path or file access error, each carrying Qt's
 * description. replace goes through QSaveFile, which writes to a temporary file and puts it in
 * place on commit.
 */
#include "job/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

Error replace(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fileError(errno, file, QStringLiteral("open"));
    if (file.write(data) != data.size())
        return fileError(errno, file, QStringLiteral("write"));
    errno = 0;
    if (!file.commit())
        return fileError(errno, file, QStringLiteral("commit"));
    return {};
}

Error append(const QString& path, const QByteArray& data)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fileError(errno, file, QStringLiteral("open"));
    if (file.write(data) != data.size() || !file.flush())
        return fileError(errno, file, QStringLiteral("write"));
    file.close();
    // close flushes again, and a failure there shows only through error().
    if (file.error() != QFileDevice::NoError)
        return fileError(errno, file, QStringLiteral("close"));
    return {};
}

}
