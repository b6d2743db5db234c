// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Favourites.h"

#include "app/AppSettingsKeys.h"
#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace {

QString favKey(int i)
{
    // favKey(3) gives "fav 3". The space belongs to Favourite, while FavouriteKeys ("fav" without
    // it) also matches any other key that starts with "fav".
    return AppSettingsKeys::Favourite + QString::number(i);
}

// Favourites are counted like every counter of the program, in 16 bits.
constexpr double kMaxCount = 32767;

}

Favourites::Favourites(SettingsStore& store, Messenger& messenger)
    : m_store(store)
    , m_messenger(messenger)
{
}

int Favourites::total() const
{
    const double n = Numbers::leadingNumber(
        m_store.get(ProgramInfo::application(), SettingsKeys::Settings, AppSettingsKeys::TotalFavourites));
    // The stored text is clamped to 16 bits, so "100000" gives 32767. A negative count gives at
    // most -32768, and list() then returns nothing.
    return static_cast<int>(std::clamp(n, -kMaxCount - 1, kMaxCount));
}

QStringList Favourites::list() const
{
    QStringList out;
    const int n = total();
    for (int i = 1; i <= n; ++i)
        out << m_store.get(ProgramInfo::application(), SettingsKeys::Settings, favKey(i));
    return out;
}

void Favourites::save(const QStringList& list)
{
    const int n = static_cast<int>(list.size());
    m_store.save(ProgramInfo::application(), SettingsKeys::Settings, AppSettingsKeys::TotalFavourites,
        QString::number(n));
    for (int i = 1; i <= n; ++i)
        m_store.save(ProgramInfo::application(), SettingsKeys::Settings, favKey(i), list[i - 1]);
    // The hook runs after every entry is written, so a menu rebuilt here reads the new list; stale
    // keys may still exist at that point.
    if (m_saved)
        m_saved();
    if (n > 0)
        removeStaleFavourites();
}

void Favourites::add(const QString& folder)
{
    // list() gives "" for absent keys within total(), so those blanks are written back as real
    // entries along with the new folder.
    QStringList favourites = list();
    favourites << folder;
    save(favourites);
}

void Favourites::removeStaleFavourites()
{
    // This reads the count that save has just written, so it equals the list size unless that size
    // is above 32767.
    const int count = total();
    QStringList stale;
    int seen = 0;
    for (const auto& pair : m_store.getAll(ProgramInfo::application(), SettingsKeys::Settings)) {
        if (!pair.first.startsWith(AppSettingsKeys::FavouriteKeys, Qt::CaseSensitive))
            continue;
        // The first count matching keys in getAll's order are kept, whatever their numbers are.
        // With count 2 and keys "fav 1", "fav 2", "fav 3", "favx" in that order, "fav 3" and
        // "favx" are deleted.
        if (seen++ < count)
            continue;
        stale << pair.first;
        // The pass stops once the cap is reached; any further stale keys wait for a later save.
        if (stale.size() == MaxCleanedPerPass)
            break;
    }
    for (const QString& key : std::as_const(stale))
        m_store.remove(ProgramInfo::application(), SettingsKeys::Settings, key);
}

Error Favourites::open(const QString& folder, const MakeCurrentFolder& makeCurrent)
{
    return openChosenFolder(folder, makeCurrent, m_messenger, missingText(folder));
}

QString Favourites::missingText(const QString& folder)
{
    return QStringLiteral("The path ") + folder + QStringLiteral(" does not exists")
        + QStringLiteral("\rYou may consider removing this path from your Favourites list");
}
