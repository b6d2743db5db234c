// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ChosenFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

class Messenger;
class SettingsStore;

// The favourite folders, kept by hand in the favourites dialog (FavouritesDialog) or with "Add
// Current Path": "totalfavs" and "fav 1" to "fav N" of the section "Settings", in list order.
// The same folder may stand several times, and nothing checks that an entry is a folder.
class Favourites {
public:
    // At most this many stale "fav" keys are deleted by one removeStaleFavourites.
    static constexpr int MaxCleanedPerPass = 40;

    Favourites(SettingsStore& store, Messenger& messenger);

    // Runs after every save, once the keys are written and before the stale ones are
    // deleted: the menu rebuilds itself here (rebuildFavouritesMenu).
    void setSavedHook(std::function<void()> hook) { m_saved = std::move(hook); }

    // The stored number of favourites ("totalfavs" by its leading number; 0 when absent).
    int total() const;
    // "fav 1" to "fav " + total() in order; an absent key gives "". Empty when total() is 0.
    // The dialog loads this list, and the menu shows it.
    QStringList list() const;

    // Stores list as the favourites: "totalfavs", then "fav 1" onwards; runs the saved hook;
    // when the list is not empty, removeStaleFavourites. An empty list leaves the old "fav" keys
    // until the next save with at least one entry.
    void save(const QStringList& list);
    // "Add Current Path": appends folder to the stored list and saves it.
    void add(const QString& folder);
    // Deletes the "fav" keys beyond the stored number: of the keys of "Settings" that begin
    // with "fav" (exact case), in the store's order, the first total() stay and at most
    // MaxCleanedPerPass of the later ones are deleted.
    void removeStaleFavourites();

    // A favourite was chosen: makes its folder current through makeCurrent. A folder that no
    // longer exists gives missingText; one that cannot be opened says why. The current folder
    // stays on a failure and the favourite stays in the list.
    Error open(const QString& folder, const MakeCurrentFolder& makeCurrent);

    static QString missingText(const QString& folder);

private:
    SettingsStore& m_store;
    Messenger& m_messenger;
    std::function<void()> m_saved;
};
