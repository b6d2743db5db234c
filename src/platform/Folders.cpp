// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Folders {

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    // Callers append file names straight to this folder, as findProgramFile does.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString dataFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tamecase/");
    // The result of mkpath is not checked: the path is returned whether or not the folder could be
    // made.
    QDir().mkpath(dir);
    return dir;
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is taken as it stands once it names a folder; only the fallback below goes
    // through makePrivateFolder's checks.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime.endsWith(u'/') ? runtime : runtime + u'/';
    // The user id gives each user a separate fallback, such as "/tmp/tamecase-runtime-1000" for
    // user 1000.
    const QString own = QDir::tempPath() + QStringLiteral("/tamecase-runtime-") + QString::number(::getuid());
    QString why;
    if (!makePrivateFolder(own, ::getuid(), why)) {
        qWarning("Tamecase: %s is not a private folder (%s); other starts cannot find this one",
            qUtf8Printable(own), qUtf8Printable(why));
        return QString();
    }
    return own + u'/';
}

bool makePrivateFolder(const QString& folder, uid_t owner, QString& why)
{
    constexpr mode_t Private = 0700;
    const QByteArray path = QFile::encodeName(folder);
    // mkdir fails with EEXIST whatever stands at the path, a link or a file included; the open
    // below tells which it is.
    const bool made = ::mkdir(path.constData(), Private) == 0;
    if (!made && errno != EEXIST) {
        why = qt_error_string(errno);
        return false;
    }
    // Opened without following a link, so the checks below are of the entry itself.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // O_NOFOLLOW makes a final symbolic link fail with ELOOP, and O_DIRECTORY makes any other
    // non-folder fail with ENOTDIR, hence one message for both.
    if (fd < 0) {
        why = errno == ELOOP || errno == ENOTDIR ? QStringLiteral("a symbolic link or not a folder")
                                                 : qt_error_string(errno);
        return false;
    }
    // Closes fd on every return below.
    const auto closeFolder = qScopeGuard([fd] { ::close(fd); });
    struct stat status { };
    // fstat on the open descriptor checks the very folder that was opened, not whatever the path
    // names by now.
    if (::fstat(fd, &status) != 0) {
        why = qt_error_string(errno);
        return false;
    }
    if (status.st_uid != owner) {
        why = QStringLiteral("owned by another user");
        return false;
    }
    // A folder made here has what the umask left of its mode; it becomes exactly private.
    if (made && ::fchmod(fd, Private) != 0) {
        why = qt_error_string(errno);
        return false;
    }
    // An existing folder is only judged: mode 0750, say, gives "its mode is 750, not 700", and the
    // folder is left as it is.
    if (!made && (status.st_mode & 07777) != Private) {
        why = QStringLiteral("its mode is %1, not 700").arg(status.st_mode & 07777, 0, 8);
        return false;
    }
    return true;
}

QString programFile(const QString& name)
{
    // When set, TAMECASE_SHARE_DIR replaces both lookup places; cleanPath folds the joining "/"
    // with one the variable may end with.
    const QString shareDir = qEnvironmentVariable("TAMECASE_SHARE_DIR");
    if (!shareDir.isEmpty())
        return QDir::cleanPath(shareDir + u'/' + name);
    return findProgramFile(programFolder(), name);
}

QString findProgramFile(const QString& programFolder, const QString& name)
{
    const QString beside = programFolder + name;
    if (QFileInfo::exists(beside))
        return beside;
    // For a program in "/usr/bin/", cleanPath turns "/usr/bin/../share/tamecase/x" into
    // "/usr/share/tamecase/x".
    const QString shared = QDir::cleanPath(programFolder + QStringLiteral("../share/tamecase/") + name);
    if (QFileInfo::exists(shared))
        return shared;
    // When neither exists, the path beside the program is returned, never an empty string.
    return beside;
}

}
