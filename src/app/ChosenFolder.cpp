// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChosenFolder.h"

#include "platform/Messenger.h"

#include <QDir>

Error openChosenFolder(const QString& folder, const MakeCurrentFolder& makeCurrent, Messenger& messenger,
    const QString& missingText)
{
    // A path that is not absolute never reaches makeCurrent; it gets a PathNotFound error so that
    // it takes the same missingText branch as a folder that has gone.
    const Error e = QDir::isAbsolutePath(folder)
        ? makeCurrent(folder)
        : makeError(ErrorNumber::PathNotFound, QStringLiteral("folder"), QStringLiteral("Path not found"));
    // PathNotFound is tested before failed(), so a missing folder gets the caller's own wording
    // instead of the general cannot-be-opened text.
    if (e.number == ErrorNumber::PathNotFound)
        messenger.show(missingText);
    else if (e.failed())
        messenger.show(folderUnavailableText(folder, e));
    return e;
}

QString folderUnavailableText(const QString& folder, const Error& e)
{
    if (e.number == ErrorNumber::DeviceUnavailable)
        return QStringLiteral("The device of the path ") + folder
            + QStringLiteral(" is currently unavailable");
    QString text = QStringLiteral("The path ") + folder + QStringLiteral(" cannot be opened");
    if (!e.description.isEmpty())
        text += QStringLiteral("\r") + e.description;
    return text;
}
