// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/Connectivity.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

bool isOnline()
{
    // instance() is checked first so that a backend already loaded is reused. A failed load, and a
    // backend that answers Unknown, both fall through to the interface scan below.
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
        switch (QNetworkInformation::instance()->reachability()) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Local:
            return true;
        case QNetworkInformation::Reachability::Disconnected:
            return false;
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
    }
    // Any interface that is up, running and not loopback counts as online, whether or not it
    // reaches anything beyond the local link.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}
