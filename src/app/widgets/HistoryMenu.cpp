// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/HistoryMenu.h"

#include "app/FolderHistory.h"
#include "app/widgets/MenuCaption.h"

#include <QAction>
#include <QMenu>

HistoryMenu::HistoryMenu(FolderHistory& history, QMenu* menu, QAction* top, QAction* bottom, QObject* parent)
    : QObject(parent)
    , m_history(history)
    , m_menu(menu)
    , m_top(top)
    , m_bottom(bottom)
{
}

void HistoryMenu::addToHistory(const QString& path)
{
    // FolderHistory decides which positions change; this method only mirrors its answer in the
    // menu.
    const FolderHistory::MenuUpdate update = m_history.addToHistory(path);
    if (update.hide) {
        m_top->setVisible(false);
        m_bottom->setVisible(false);
        // A hide clears only the separators and entry 0 (if it was ever created); other created
        // entries keep the visibility they had.
        if (const auto first = m_entries.find(0); first != m_entries.end())
            first->second->setVisible(false);
    }
    for (const FolderHistory::Entry& e : update.show) {
        QAction* action = entry(e.position);
        action->setText(menuCaption(e.folder));
        action->setData(e.folder);
        action->setVisible(true);
        // Every shown entry makes both separators visible again, so an update that hides and also
        // shows entries ends with the separators visible.
        m_top->setVisible(true);
        m_bottom->setVisible(true);
    }
}

QList<QAction*> HistoryMenu::entries() const
{
    QList<QAction*> out;
    // std::map iterates in ascending position, which is also menu order, because entry() inserts
    // each action in position order.
    for (const auto& [position, action] : m_entries)
        out << action;
    return out;
}

QAction* HistoryMenu::entry(int position)
{
    if (const auto found = m_entries.find(position); found != m_entries.end())
        return found->second;
    // upper_bound gives the first existing entry with a larger position, and the new action goes
    // before it. For example, with entries 0 and 2, position 1 goes before entry 2, and position 3
    // goes before m_bottom.
    const auto next = m_entries.upper_bound(position);
    QAction* before = next == m_entries.end() ? m_bottom : next->second;
    auto* action = new QAction(m_menu);
    action->setObjectName(QStringLiteral("mnuHistory"));
    m_menu->insertAction(before, action);
    // The slot reads data() when the action is triggered, so it emits the folder set by the latest
    // addToHistory, not the one set at creation.
    connect(action, &QAction::triggered, this, [this, action] { Q_EMIT chosen(action->data().toString()); });
    m_entries.emplace(position, action);
    return action;
}
