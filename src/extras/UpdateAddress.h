// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// Where the update check looks. Each address is fixed at build time (CMake cache settings
// TAMECASE_UPDATE_URL and TAMECASE_DOWNLOAD_URL) and can be replaced at run time by the
// environment variable of the same name.
namespace UpdateAddress {

QUrl updateFile(); // the published update file, fetched with an HTTP GET
QUrl downloadPage(); // named in the download note

}
