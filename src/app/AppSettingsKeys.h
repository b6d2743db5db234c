// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Section and key names of the stored settings that only the desktop program's start-up layer
// reads or writes, all under ProgramInfo::application(). Keys shared with other layers are in
// settings/SettingsKeys.h.
namespace AppSettingsKeys {

// Section SettingsKeys::Settings: the number of favourites, and the favourites themselves
// under Favourite + 1 to Favourite + that number ("fav 1" ...). Every key of the section that
// begins with FavouriteKeys (exact case) counts as a favourite's, a stale one's too.
inline const QString TotalFavourites = QStringLiteral("totalfavs");
inline const QString Favourite = QStringLiteral("fav ");
inline const QString FavouriteKeys = QStringLiteral("fav");

// The section of the folder history: HistorySlotPrefix + 0 (the newest) onwards.
inline const QString History = QStringLiteral("History");
inline const QString HistorySlotPrefix = QStringLiteral("file");

}
