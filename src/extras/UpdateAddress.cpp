// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/UpdateAddress.h"

#include "UpdateDefaults.h"

namespace {

// An unset or empty variable falls back to the build-time address; a set value is taken as it is,
// and its scheme is judged later by the checker.
QUrl address(const char* variable, const char* fallback)
{
    const QString set = qEnvironmentVariable(variable);
    return QUrl(set.isEmpty() ? QString::fromUtf8(fallback) : set);
}

}

namespace UpdateAddress {

QUrl updateFile()
{
    return address("TAMECASE_UPDATE_URL", TAMECASE_DEFAULT_UPDATE_URL);
}

QUrl downloadPage()
{
    return address("TAMECASE_DOWNLOAD_URL", TAMECASE_DEFAULT_DOWNLOAD_URL);
}

}
