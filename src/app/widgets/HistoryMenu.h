// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include <map>

class FolderHistory;
class QAction;
class QMenu;

// The history entries of the "&File" menu (mnuHistory), between two separators: shows what
// FolderHistory::addToHistory returns. Entries are created when first needed and are never
// removed while the program runs.
class HistoryMenu : public QObject {
    Q_OBJECT

public:
    // menu holds top and bottom, the separators around the entries. Both outlive this object
    // (make it a child of the menu).
    HistoryMenu(
        FolderHistory& history, QMenu* menu, QAction* top, QAction* bottom, QObject* parent = nullptr);

    // Updates the history with path ("" for none) and shows the result.
    void addToHistory(const QString& path);

    // The entries created so far, in menu order.
    QList<QAction*> entries() const;

Q_SIGNALS:
    // An entry was chosen; folder is its caption as stored.
    void chosen(const QString& folder);

private:
    QAction* entry(int position);

    FolderHistory& m_history;
    QMenu* m_menu;
    QAction* m_top;
    QAction* m_bottom;
    std::map<int, QAction*> m_entries;
};
