// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramInfo.h"

#include "Version.h"

namespace ProgramInfo {

QString title()
{
    // Only the major and minor numbers appear here, unlike version(), so every patch release shows
    // the same title.
    return QStringLiteral("Tamecase %1.%2").arg(TAMECASE_VERSION_MAJOR).arg(TAMECASE_VERSION_MINOR);
}

QString version()
{
    return QStringLiteral("%1.%2.%3")
        .arg(TAMECASE_VERSION_MAJOR)
        .arg(TAMECASE_VERSION_MINOR)
        .arg(TAMECASE_VERSION_PATCH);
}

QString programFileApplication()
{
    return QStringLiteral("tamecase");
}

QString application()
{
    return QStringLiteral("Tamecase");
}

QString desktopId()
{
    // TAMECASE_APP_ID must expand to a string literal, because QStringLiteral accepts nothing
    // else.
    return QStringLiteral(TAMECASE_APP_ID);
}

}
