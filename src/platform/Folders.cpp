// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString dataFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tamecase/");
    QDir().mkpath(dir);
    return dir;
}

QString programFile(const QString& name)
{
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
    const QString shared = QDir::cleanPath(programFolder + QStringLiteral("../share/tamecase/") + name);
    if (QFileInfo::exists(shared))
        return shared;
    return beside;
}

}
