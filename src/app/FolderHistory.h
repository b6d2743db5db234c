// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ChosenFolder.h"

#include <QString>
#include <QStringList>

#include <vector>

class Messenger;
class SettingsStore;

// The folder history of the "&File" menu: the last four folders for which a rename job was
// previewed, most recent first, kept in the section "History" under the keys "file0" to
// "file3". The same folder may stand in several entries. The menu only shows what
// addToHistory returns (HistoryMenu).
class FolderHistory {
public:
    static constexpr int Slots = 4;

    // A menu entry to show: its position in the section's key order and its folder.
    struct Entry {
        int position;
        QString folder;
    };
    // What the menu does after an update, in this order.
    struct MenuUpdate {
        // The store held no history: the two separators and the first entry are hidden.
        bool hide = false;
        // Entries to create where missing, caption and show, and with them the separators.
        // Positions whose folder is "" are not listed and stay as they are.
        std::vector<Entry> show;
    };

    FolderHistory(SettingsStore& store, Messenger& messenger);

    // Puts path ("" for none) in front of the history, dropping the oldest entry, after
    // making sure exactly the keys "file0" to "file3" are in the section ("file4" and above,
    // and any other key, are deleted). Returns what the menu shows.
    MenuUpdate addToHistory(const QString& path);

    // The four stored folders, "file0" first ("" for an empty or absent slot).
    QStringList folders() const;

    // A history entry was chosen: makes its folder current through makeCurrent; when the
    // folder is gone or cannot be opened, says so and the current folder stays.
    Error open(const QString& folder, const MakeCurrentFolder& makeCurrent);

    // The message for a history folder that no longer exists.
    static QString missingText(const QString& folder);

private:
    SettingsStore& m_store;
    Messenger& m_messenger;
};
